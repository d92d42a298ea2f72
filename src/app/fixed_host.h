// A clock that always reads the same time and an instructions document that
// is never there: for games played where neither matters (checking a saved
// game, fuzzing, benchmarks).
#pragma once
#include <memory>
#include <string>

#include "frame/game.h"

namespace app {

class FixedClock : public engine::Clock {
 public:
  explicit FixedClock(std::string time = "10:15:07") : time_(std::move(time)) {}
  std::string timeOfDay() override { return time_; }

 private:
  std::string time_;
};

class NoDocument : public engine::DocumentSource {
 public:
  std::unique_ptr<engine::DocumentReader> open() override { return nullptr; }
};

}  // namespace app
