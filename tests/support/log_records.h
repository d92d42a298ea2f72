// Test support for the captain's log: a finished game to vary, its record,
// the values a game's screen shows as the log keeps them, and (from
// temp_dir.h) whole files written and read back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "frame/console.h"
#include "log/captains_log.h"
#include "support/temp_dir.h"

namespace testing_support {

// A lost regular game that ended on 2025-03-01 at 14:03:07 in UTC+01:00.
inline app::FinishedGame sampleGame() {
  app::FinishedGame g;
  g.endedAt = 1740834187;
  g.utcOffset = 3600;
  g.release = "1.0.0";
  g.seed = 4711;
  g.ending = app::Ending::Destroyed;
  g.stardatesUsed = 12.5f;
  g.stardatesAllowed = 30;
  g.zargothsStart = 21;
  g.zargothsLeft = 14;
  g.rating = -4440;
  g.keys = {app::LoggedKey::ch(' '), app::LoggedKey::ch('2'), {app::LoggedKey::Kind::Enter, 0}};
  return g;
}

// The rating as the last "RATING =" of a screen's text shows it; "" when the
// screen shows none.
inline std::string shownRating(const std::string& screen) {
  const std::size_t at = screen.rfind("RATING =");
  if (at == std::string::npos) return "";
  std::string n = screen.substr(at + 8, screen.find('\n', at) - at - 8);
  n.erase(0, n.find_first_not_of(' '));
  n.erase(n.find_last_not_of(' ') + 1);
  return n;
}

// `x` in the game's number format without its blanks, as the log keeps it.
inline std::string loggedNumber(float x) {
  std::string s = console::formatNumber(x);
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

inline app::LogRecord recordOf(const app::FinishedGame& g) {
  const app::Result<app::LogRecord> r = app::makeRecord(g);
  EXPECT_TRUE(r) << r.error();
  return r ? *r : app::LogRecord{};
}

}  // namespace testing_support
