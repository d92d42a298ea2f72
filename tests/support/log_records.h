// Test support for the captain's log: a finished game to vary, its record,
// and (from temp_dir.h) whole files written and read back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/captains_log.h"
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

inline app::LogRecord recordOf(const app::FinishedGame& g) {
  const app::Result<app::LogRecord> r = app::makeRecord(g);
  EXPECT_TRUE(r) << r.error();
  return r ? *r : app::LogRecord{};
}

}  // namespace testing_support
