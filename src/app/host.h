// The front end's side of the engine's clock, and the DARKZONE_SEED setting.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/result.h"
#include "frame/game.h"

namespace app {

class SystemClock : public engine::Clock {
 public:
  std::string timeOfDay() override;
};

// A seed setting (DARKZONE_SEED, --seed, the browser's ?seed=): no seed when
// `value` is null; a failure when it is set but not 1 to 5 digits of value
// at most 65535.
Result<std::optional<std::uint16_t>> parseSeed(const char* value);

}  // namespace app
