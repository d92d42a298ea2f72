// The front end's side of the engine's small interfaces: the system clock, the
// operating system's random bytes, the instructions document on disk, and the
// DARKZONE_SEED setting.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/game.h"

namespace app {

class SystemClock : public engine::Clock {
 public:
  std::string timeOfDay() override;
};

// getentropy, which the C library of the browser build has too.
class SystemRandomBytes : public engine::RandomBytes {
 public:
  std::string draw(std::size_t n) override;
};

// DARKZONE.DOC, looked for in each directory in turn.
class DocumentFiles : public engine::DocumentSource {
 public:
  explicit DocumentFiles(std::vector<std::string> dirs) : dirs_(std::move(dirs)) {}
  std::unique_ptr<engine::DocumentReader> open() override;

 private:
  std::vector<std::string> dirs_;
};

// The value of DARKZONE_SEED: nullopt when unset; `error` is set when it is
// set but not 1 to 5 digits of value at most 65535.
struct SeedSetting {
  std::optional<std::uint16_t> seed;
  bool error = false;
};
SeedSetting parseSeed(const char* value);

}  // namespace app
