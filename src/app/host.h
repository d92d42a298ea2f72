// The front end's side of the engine's clock, and the DARKZONE_SEED setting.
#pragma once
#include <optional>
#include <string>

#include "frame/game.h"

namespace app {

class SystemClock : public engine::Clock {
 public:
  std::string timeOfDay() override;
};

// The value of DARKZONE_SEED: nullopt when unset; `error` is set when it is
// set but not 1 to 5 digits of value at most 65535.
struct SeedSetting {
  std::optional<std::uint16_t> seed;
  bool error = false;
};
SeedSetting parseSeed(const char* value);

}  // namespace app
