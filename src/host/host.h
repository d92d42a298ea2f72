// The front end's side of the engine's small interfaces: the system clock,
// the operating system's random bytes, and the seed settings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "frame/game.h"
#include "host/result.h"

namespace app {

class SystemClock : public engine::Clock {
 public:
  std::string timeOfDay() override;
  std::uint16_t dayNumber() override;
};

// The moment now: seconds since 1970-01-01 UTC, and the local clock's
// offset east of UTC at that moment.
struct Moment {
  std::int64_t unixSeconds = 0;
  int utcOffset = 0;
};
Moment momentNow();

// getentropy, which the C library of the browser build has too.
class SystemRandomBytes : public engine::RandomBytes {
 public:
  std::string draw(std::size_t n) override;
};

// A seed setting (DARKZONE_SEED, --seed, the browser's ?seed=): no seed when
// `value` is null; a failure when it is set but not 1 to 5 digits of value
// at most 65535.
Result<std::optional<std::uint16_t>> parseSeed(const char* value);

}  // namespace app
