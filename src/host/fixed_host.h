// A clock that always reads the same time, an instructions document that is
// never there and "random" bytes that are always the same: for games played
// where none of them matters (fuzzing, benchmarks, test tools).
#pragma once
#include <memory>
#include <string>

#include "frame/game.h"

namespace app {

class FixedClock : public engine::Clock {
 public:
  explicit FixedClock(std::string time = "10:15:07") : time_(std::move(time)) {}
  std::string timeOfDay() override { return time_; }
  std::uint16_t dayNumber() override { return 20150; }  // 2025-03-03

 private:
  std::string time_;
};

class FixedRandomBytes : public engine::RandomBytes {
 public:
  std::string draw(std::size_t n) override { return std::string(n, '\x5A'); }
};

class NoDocument : public engine::DocumentSource {
 public:
  std::unique_ptr<engine::DocumentReader> open() override { return nullptr; }
};

}  // namespace app
