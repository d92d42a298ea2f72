// Games played to their ends append the right record to the captain's log:
// when, the release, the version, the seed and the galaxy of the day, the
// ending, the stardates and enemies, the rating as printed, the document
// read and the keys, placeholders for the secret lines. A log that cannot be
// written is one line at exit, however many games fail to reach it.
#include "saves/log_keeper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "endings/ending_play.h"
#include "galaxy/galaxy.h"
#include "log/log_file.h"
#include "support/log_records.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace {

namespace ts = testing_support;

// 2025-03-01 14:03:07 in UTC+01:00.
app::Moment fixedMoment() { return app::Moment{1740834187, 3600}; }

struct Case {
  const char* name;
  std::uint16_t seed;
  bool daily;
  std::vector<std::string> lines;  // typed after the title's space bar
  app::Ending ending;
  std::string keys;  // as the log writes them
};

TEST(LogKeeper, AGamePlayedToItsEndAppendsItsRecord) {
  const Case cases[] = {
      {"self-destruct, a wrong entry first", 3, false, {"1", "ZEBRA", "N", "6", "ZEBRO", "6", "ZEBRA"},
       app::Ending::SelfDestruct, " 1\\n\\*    \\nN\\n6\\n\\?    \\n6\\n\\*    \\n"},
      {"a late abandonment, the galaxy of the day", 0, true,
       {"2", "PW", "N", "13", "13", "13", "13", "13", "13", "13", "13", "13", "7", "N"}, app::Ending::Abandoned,
       " 2\\n\\* \\nN\\n" + std::string("13\\n13\\n13\\n13\\n13\\n13\\n13\\n13\\n13\\n") + "7\\nN\\n"},
      {"the instructions read, then the self-destruct", 41, false, {"1", "PW", "Y", "", "6", "PW"},
       app::Ending::SelfDestruct, " 1\\n\\* \\nY\\n\\n6\\n\\* \\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ts::TempDir state;
    const std::string dir = state.path + "/darkzone";
    ts::TestGame t;
    t.docs.lines = {"THE RULES OF PLAY", "#*TERN*#"};
    t.game.seedOverride = c.seed;
    t.game.dailySeed = c.daily;
    t.clock.day = 20150;
    app::LogKeeper keeper(dir, "1.0.0", fixedMoment);
    t.game.outcomes = &keeper;
    t.term.type(" ");
    for (const std::string& line : c.lines) t.term.line(line);
    t.run();
    ASSERT_NE(t.screenText().find("PLAY AGAIN"), std::string::npos) << t.screenText();
    EXPECT_EQ(keeper.finish(), std::vector<std::string>{});

    const app::Result<app::LogContents> log = app::readLog(app::logPath(dir));
    ASSERT_TRUE(log) << log.error();
    ASSERT_EQ(log->records().size(), 1u);
    const app::LogRecord& r = *log->records()[0];
    const engine::GameState& s = t.s();
    EXPECT_EQ(r.time, "2025-03-01T14:03:07+01:00");
    EXPECT_EQ(r.release, "1.0.0");
    EXPECT_EQ(r.shortVersion, c.lines[0] == "1");
    EXPECT_EQ(r.seed, c.daily ? 20150 : c.seed);
    EXPECT_EQ(r.daily, c.daily);
    EXPECT_EQ(r.ending, c.ending);
    EXPECT_EQ(r.stardatesUsed, ts::loggedNumber(s.stardate - s.startStardate));
    EXPECT_EQ(r.stardatesAllowed, ts::loggedNumber(s.missionYears));
    EXPECT_EQ(r.zargothsStart, static_cast<int>(s.zargothsStart));
    EXPECT_EQ(r.zargothsDestroyed, static_cast<int>(s.zargothsStart - s.zargothsLeft));
    EXPECT_EQ(r.rating, ts::shownRating(t.screenText()));
    EXPECT_EQ(r.document, c.lines[2] == "Y" ? common::toHex(engine::instructionsDigest(t.docs)) : "");
    EXPECT_EQ(r.keys, c.keys);
  }
}

// A game that ends mid-game, without its keys: a victory the rating of
// which the game prints once.
TEST(LogKeeper, AVictoryIsLoggedWithTheRatingItPrinted) {
  ts::TempDir state;
  endings_test::Play p;
  p.s().zargothsStart = 9;
  p.s().zargothsLeft = 1;
  p.s().stardate = p.s().startStardate + 7.25f;
  ts::addEnemy(p.s(), 4, 5, 10);
  p.s().quadZargoths = 1;
  app::LogKeeper keeper(state.path, "1.0.0", fixedMoment);
  p.game.outcomes = &keeper;
  p.term.line("3");
  p.term.line("500");
  p.run(engine::Entry::CommandInput);
  ASSERT_TRUE(p.has(" 9  ZARGOTHS IN 7.25  YEARS.  RATING = 1241")) << ts::joinedLines(p.transcript());
  const app::Result<app::LogContents> log = app::readLog(app::logPath(state.path));
  ASSERT_TRUE(log) << log.error();
  ASSERT_EQ(log->records().size(), 1u);
  const app::LogRecord& r = *log->records()[0];
  EXPECT_EQ(r.ending, app::Ending::Victory);
  EXPECT_EQ(r.rating, "1241");
  EXPECT_EQ(r.zargothsDestroyed, 9);
  EXPECT_EQ(r.stardatesUsed, "7.25");
  // A game whose seed is not known (a constructed one, like a game resumed
  // from an older save) has no replay.
  EXPECT_FALSE(r.seed);
  EXPECT_FALSE(r.hasReplay());
}

TEST(LogKeeper, ALogThatCannotBeWrittenIsOneLineAtExitAndTheGamesGoOn) {
  ts::TempDir state;
  ts::writeFile(state.path + "/file", "");
  for (const app::Result<std::string>& dir :
       {app::Result<std::string>(state.path + "/file/darkzone"), app::Result<std::string>(app::fail("no HOME"))}) {
    ts::TestGame t;
    app::LogKeeper keeper(dir, "1.0.0", fixedMoment);
    t.game.outcomes = &keeper;
    for (const char* again : {"Y", "N"}) {
      ts::queueStartOfGame(t, 1, "PW");
      t.term.line("6");
      t.term.line("PW");
      t.term.line(again);
    }
    t.run();
    EXPECT_NE(t.screenText().find("AVE ATQUE VALE"), std::string::npos);  // the second game ended too
    const std::vector<std::string> lines = keeper.finish();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("darkzone: cannot write the captain's log", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
  }
}

}  // namespace
