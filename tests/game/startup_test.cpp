// Start-up and shutdown: the title and its wait for the space bar, what
// start-up leaves behind for the game, the clock seed, the function keys and
// the play-again question.
#include <gtest/gtest.h>

#include "game/startup.h"
#include "support/test_game.h"

namespace {

using engine::Entry;
using terminal::Key;
using testing_support::TestGame;

TEST(ClockSeed, AddsTheSecondsAndMinutesCharactersAsLittleEndianPairs) {
  struct Case {
    const char* time;
    unsigned seed;
  } cases[] = {
      {"10:15:07", (48 + 256 * 55) + (49 + 256 * 53)},
      {"11:15:07", (48 + 256 * 55) + (49 + 256 * 53)},  // the hours play no part
      {"10:07:15", (48 + 256 * 55) + (49 + 256 * 53)},  // nor which field holds which
      {"00:00:00", 2 * (48 + 256 * 48)},
      {"23:59:59", 2 * (53 + 256 * 57)},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::clockSeed(c.time), c.seed) << c.time;
}

// The game keeps the seed it was started from (and whether it was the
// galaxy of the day) for its record in the captain's log.
TEST(SeedRandom, TakesTheClockUnlessTheSeedIsFixedOrTheGalaxyIsTheDays) {
  struct Case {
    const char* name;
    std::optional<std::uint16_t> fixed;
    bool daily;
    std::uint16_t seed;
  };
  const Case cases[] = {
      {"the clock", std::nullopt, false, 29290},
      {"a fixed seed", 7, false, 7},
      {"the galaxy of the day", std::nullopt, true, 20150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    t.clock.time = "23:59:59";
    t.clock.day = 20150;
    t.game.seedOverride = c.fixed;
    t.game.dailySeed = c.daily;
    engine::seedRandom(t.game);
    engine::Random expected;
    expected.seed(c.seed);
    EXPECT_EQ(t.s().rng.state, expected.state);
    EXPECT_EQ(t.s().seed, c.seed);
    EXPECT_EQ(t.s().dailyGame, c.daily);
  }
}

// Every game of a run is seeded from the date when that game starts: a game
// begun after midnight (UTC) gets the next day's galaxy.
TEST(SeedRandom, EachDailyGameTakesTheDateItStartsOn) {
  TestGame t;
  t.game.dailySeed = true;
  t.clock.day = 20150;
  t.term.type(" ");
  ASSERT_EQ(t.step(Entry::StartUp), Entry::GenerateGalaxy);
  EXPECT_EQ(t.s().seed, 20150);
  t.clock.day = 20151;
  t.term.type(" ");
  ASSERT_EQ(t.step(Entry::StartUp), Entry::GenerateGalaxy);
  EXPECT_EQ(t.s().seed, 20151);
  EXPECT_TRUE(t.s().dailyGame);
}

TEST(TitleScreen, ShowsTheBoxedTitleInFortyColumns) {
  TestGame t;
  t.run();  // no keys: the keyboard is gone while the title waits
  const auto& screen = t.con.screen();
  EXPECT_EQ(screen.width, 40);
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(t.row(5), "                  IBM");
  EXPECT_EQ(t.row(7), "           Personal Computer");
  EXPECT_EQ(t.row(10), "    \xD5" + std::string(31, '\xCD') + "\xB8");
  EXPECT_EQ(t.row(11), "    \xB3           DARK-ZONE           \xB3");
  EXPECT_EQ(t.row(12), "    \xB3" + std::string(31, ' ') + "\xB3");
  EXPECT_EQ(t.row(13), t.row(12));
  EXPECT_EQ(t.row(14), "    \xB3         Version 6.40          \xB3");
  EXPECT_EQ(t.row(15), "    \xD4" + std::string(31, '\xCD') + "\xBE");
  EXPECT_EQ(t.row(23), "      Press space bar to continue");
  EXPECT_EQ(t.fg(5, 19), 15);
  EXPECT_EQ(t.fg(7, 12), 15);
  EXPECT_EQ(t.fg(10, 5), 10);
  EXPECT_EQ(t.fg(14, 37), 10);
  EXPECT_EQ(t.fg(23, 7), 14);
}

TEST(TitleScreen, OnlyTheSpaceBarGoesOn) {
  TestGame t;
  t.term.type("a\r");
  t.term.push(Key::function(7));
  t.term.push(Key::function(1));
  t.term.push(Key::ignored());
  t.term.type("\b ");
  t.term.line("5");  // read by whatever follows the title, not by the title
  EXPECT_EQ(t.step(Entry::StartUp), Entry::GenerateGalaxy);
  EXPECT_EQ(t.term.pending(), 2u);  // the F7 typed nothing into the next line
  EXPECT_EQ(t.con.readNumber(), 5.0f);
}

TEST(StartUp, LeavesTheHeadingMenuChartKeysAndSeedForGeneration) {
  TestGame t;
  t.game.seedOverride = 4321;
  t.s().energy = 123;  // left over from an earlier game
  t.term.type(" ");
  ASSERT_EQ(t.step(Entry::StartUp), Entry::GenerateGalaxy);
  const engine::GameState& s = t.s();

  EXPECT_EQ(t.con.screen().width, 80);
  EXPECT_EQ(t.screenText(), "                                 DARK ZONE GAME" + std::string(24, '\n'));
  EXPECT_EQ(t.fg(1, 34), 14);
  EXPECT_EQ(t.con.foreground(), 14);
  EXPECT_EQ(t.con.screen().cursorRow, 6);
  EXPECT_EQ(t.con.screen().cursorCol, 1);

  EXPECT_EQ(s.energy, 0.0f);
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(s.knownGalaxy.at(r, c).number(), 999.0f);

  EXPECT_FALSE(t.con.keyLine());
  EXPECT_TRUE(t.con.capsLock());
  engine::Random fixed;
  fixed.seed(4321);
  EXPECT_EQ(s.rng.state, fixed.state);
}

TEST(GameKeys, FunctionKeysTypeTheirCommandsAtLineInput) {
  struct Case {
    int key;
    float number;
  } cases[] = {{7, 1}, {8, 2}, {9, 15}, {10, 98}};
  for (const Case& c : cases) {
    TestGame t;
    engine::setGameKeys(t.con);
    t.term.push(Key::function(1));  // F1-F6 type nothing during play
    t.term.push(Key::function(c.key));
    EXPECT_EQ(t.con.readNumber(), c.number) << "F" << c.key;
    EXPECT_TRUE(t.term.empty());
  }
}

TEST(PlayAgain, AnswersBeginningWithYRestartEverythingElseSaysFarewell) {
  struct Case {
    const char* typed;
    bool capsLock;
    Entry next;
  } cases[] = {
      {"\n", true, Entry::Exit},       {"N\n", true, Entry::Exit},
      {"no\n", false, Entry::Exit},    {"yes\n", true, Entry::StartUp},
      {"Yes\n", true, Entry::StartUp}, {"y\n", false, Entry::StartUp},
      {"a,b\nN\n", true, Entry::Exit},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.con.setWidth(80);
    engine::setGameKeys(t.con);
    t.con.setCapsLock(c.capsLock);
    t.term.type(c.typed);
    EXPECT_EQ(t.step(Entry::PlayAgain), c.next) << c.typed;
    EXPECT_TRUE(t.term.empty()) << c.typed;
    if (c.next == Entry::Exit) {
      EXPECT_EQ(t.row(t.con.screen().cursorRow - 1), "  ** AVE ATQUE VALE **") << c.typed;
      EXPECT_EQ(t.row(t.con.screen().cursorRow - 2), "");
      EXPECT_TRUE(t.con.keyLine());
      EXPECT_EQ(t.con.functionKey(7), "TRON\r");
      EXPECT_EQ(t.con.functionKey(10), "SCREEN 0,0,0\r");
      EXPECT_EQ(t.con.capsLock(), c.capsLock);  // Caps Lock stays as it was
    }
  }
  TestGame t;
  t.con.setWidth(80);
  t.term.type("a,b\nN\n");
  t.step(Entry::PlayAgain);
  EXPECT_EQ(t.row(1), "  DO YOU WISH TO PLAY AGAIN:? a,b");
  EXPECT_EQ(t.row(2), "?Redo from start");
  EXPECT_EQ(t.row(3), "? N");
}

TEST(PlayAgain, RestartsAtTheTitleWithEveryFieldClearedAndAFreshSeed) {
  TestGame t;
  t.game.seedOverride.reset();
  t.term.type(" ");
  ASSERT_EQ(t.step(Entry::StartUp), Entry::GenerateGalaxy);
  const std::uint64_t firstSeedState = t.s().rng.state;
  t.s().galaxy.at(3, 4) = engine::QuadrantValue(215);
  t.s().energy = 42;
  engine::restoreStandardKeys(t.con);
  t.con.setCapsLock(false);

  t.clock.time = "10:16:07";
  t.term.line("Y");
  ASSERT_EQ(t.step(Entry::PlayAgain), Entry::StartUp);
  t.run(Entry::StartUp);  // the keyboard runs dry at the title
  EXPECT_EQ(t.con.screen().width, 40);
  EXPECT_EQ(t.row(11), "    \xB3           DARK-ZONE           \xB3");

  t.term.type(" ");
  ASSERT_EQ(t.step(Entry::StartUp), Entry::GenerateGalaxy);
  EXPECT_EQ(t.s().galaxy.at(3, 4).number(), 0.0f);
  EXPECT_EQ(t.s().energy, 0.0f);
  EXPECT_EQ(t.s().knownGalaxy.at(3, 4).number(), 999.0f);
  EXPECT_NE(t.s().rng.state, firstSeedState);
  EXPECT_EQ(t.con.functionKey(7), "1\r");
  EXPECT_FALSE(t.con.keyLine());
  EXPECT_TRUE(t.con.capsLock());
}

TEST(PlayAgain, AFixedSeedHoldsForEveryGameOfTheRun) {
  TestGame t;
  t.game.seedOverride = 99;
  t.term.type(" ");
  t.step(Entry::StartUp);
  const std::uint64_t first = t.s().rng.state;
  t.s().rng.next();
  t.clock.time = "12:34:56";
  t.term.line("Y");
  t.term.type(" ");
  ASSERT_EQ(t.step(Entry::PlayAgain), Entry::StartUp);
  t.step(Entry::StartUp);
  EXPECT_EQ(t.s().rng.state, first);
}

}  // namespace
