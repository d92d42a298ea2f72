// The captain's log as the real program keeps it, on a pseudo-terminal as a
// player plays: each finished game appends its record, past damaged lines
// and through a trim of a full log, whatever the time zone; a log that
// cannot be written leaves the games playing and is one line at exit; two
// games ending together give two whole records; and a password typed in a
// game is found nowhere under the state directory, saves included.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "support/log_records.h"
#include "support/program_in_pty.h"

namespace {

using app_test::kTitle;
using app_test::Launch;
using app_test::occurrences;
using app_test::playShortGames;
using app_test::ProgramInPty;
using app_test::TempDir;

app::LogContents logIn(const std::string& dir) {
  app::Result<app::LogContents> log = app::readLog(app::logPath(dir));
  EXPECT_TRUE(log) << log.error();
  return log ? std::move(*log) : app::LogContents{};
}

app::LogRecord numbered(int n) {
  app::FinishedGame g = testing_support::sampleGame();
  g.seed = static_cast<std::uint16_t>(n);
  g.keys.clear();
  return testing_support::recordOf(g);
}

TEST(LogInPlay, EachGameAppendsItsRecordPastDamagedLinesAndThroughATrim) {
  struct Case {
    const char* name;
    std::string log;  // what the log holds before
    std::size_t records, skipped;  // after the game
  };
  std::string full;
  for (int k = 1; k <= static_cast<int>(app::kKeptGames); ++k) full += app::formatLine(numbered(k)) + "\n";
  const std::string one = app::formatLine(numbered(1)) + "\n";
  const Case cases[] = {
      {"no log yet", "", 1, 0},
      {"damaged lines and a last one cut short", "junk\n" + one + "DZLOG1\tx\n" + one.substr(0, 40), 2, 3},
      {"a full log", full, app::kKeptGames, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir state;
    const std::string dir = state.path + "/darkzone";
    if (!c.log.empty()) {
      ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
      app_test::writeFile(app::logPath(dir), c.log);
    }
    ProgramInPty p{Launch(state.path)};
    EXPECT_EQ(playShortGames(p, 1), 0);
    EXPECT_EQ(occurrences(p.output, "captain's log"), 0u) << p.output;
    const app::LogContents log = logIn(dir);
    EXPECT_EQ(log.records().size(), c.records);
    EXPECT_EQ(log.skipped, c.skipped);
    ASSERT_FALSE(log.records().empty());
    const app::LogRecord& newest = *log.records().back();
    EXPECT_EQ(newest.ending, app::Ending::SelfDestruct);
    EXPECT_EQ(newest.seed, 7);
    EXPECT_EQ(newest.release, DARKZONE_VERSION);
    EXPECT_TRUE(newest.hasReplay());
  }
}

TEST(LogInPlay, AGameIsLoggedWhateverTheTimeZone) {
  struct Case {
    const char* zone;
    const char* offset;  // as the record's time ends
  };
  // POSIX zones a day or more from UTC: the record's time is written in UTC.
  for (const Case c : {Case{"XXX-24:30", "+00:00"}, Case{"XXX+24", "+00:00"}, Case{"XXX-05:45", "+05:45"}}) {
    SCOPED_TRACE(c.zone);
    TempDir state;
    Launch launch(state.path);
    launch.env = {{"TZ", c.zone}};
    ProgramInPty p{launch};
    EXPECT_EQ(playShortGames(p, 1), 0);
    EXPECT_EQ(occurrences(p.output, "captain's log"), 0u) << p.output;
    const app::LogContents log = logIn(state.path + "/darkzone");
    ASSERT_EQ(log.records().size(), 1u);
    const std::string& time = log.records()[0]->time;
    EXPECT_EQ(time.substr(time.size() - 6), c.offset) << time;
  }
}

// The sanitizers' own bookkeeping needs far more room than the game.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// 10,000 games, the latest 100 and ten more with replays near the longest
// kept: a log of some 28 MB, which every game's end trims.
std::string fullLogOfLongReplays() {
  std::string full;
  for (int n = 1; n <= static_cast<int>(app::kKeptGames); ++n) {
    app::FinishedGame g = testing_support::sampleGame();
    g.seed = static_cast<std::uint16_t>(n);
    g.rating = n <= 10 ? 90000.0f + static_cast<float>(n) : -5000.0f;
    g.keys.clear();
    if (n <= 10 || n > static_cast<int>(app::kKeptGames) - 100)
      g.keys.assign(app::kMaxKeysText / 2 - 10, app::LoggedKey{app::LoggedKey::Kind::Enter, 0});
    full += app::formatLine(testing_support::recordOf(g)) + "\n";
  }
  return full;
}

TEST(LogInPlay, AFullLogIsKeptTrimmedListedAndReplayedWithTheMemoryOfAFewRecords) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more room than the limit leaves";
  // The full log read and written anew under a limit of 12 MB for
  // everything the program maps.
  constexpr long kLimit = 12L << 20;
  const std::string full = fullLogOfLongReplays();
  ASSERT_GT(full.size(), 25u << 20);
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  app_test::writeFile(app::logPath(dir), full);
  Launch launch(state.path);
  launch.addressSpaceLimit = kLimit;
  ProgramInPty p{launch};
  EXPECT_EQ(playShortGames(p, 1), 0);
  EXPECT_EQ(p.output.find("darkzone:"), std::string::npos) << p.output;
  const app::LogContents log = logIn(dir);
  EXPECT_EQ(log.skipped, 0u);
  ASSERT_EQ(log.records().size(), app::kKeptGames);
  EXPECT_EQ(log.records().back()->ending, app::Ending::SelfDestruct);
  EXPECT_FALSE(log.records()[app::kKeptGames - 101]->hasReplay());  // no longer among the latest 100
  EXPECT_TRUE(log.records()[0]->hasReplay());                       // among the best

  for (const std::vector<std::string>& args : {std::vector<std::string>{"--log"}, std::vector<std::string>{"--log", "all"},
                                               std::vector<std::string>{"--replay", "1"}}) {
    const app_test::Piped r = app_test::runPiped(state.path, args, "", {.addressSpaceLimit = kLimit});
    EXPECT_EQ(r.status, 0) << args.back() << r.err;
    EXPECT_EQ(r.err, "") << args.back();
    EXPECT_NE(r.out.find(args[0] == "--log" ? "The captain's log holds 10000 games." : "ENTROPY OF PATHFINDER MAXIMIZED"),
              std::string::npos)
        << args.back();
  }
}

TEST(LogInPlay, NoRoomToTrimTheLogIsOneLineAndTheEndingWaitsForTheNextStart) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more room than the limit leaves";
  const std::string full = fullLogOfLongReplays();
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  app_test::writeFile(app::logPath(dir), full);
  {
    ProgramInPty p{Launch(state.path)};
    ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
    p.type(" 1\nPW\nN\n6\n");
    ASSERT_TRUE(p.waitFor("SECRET PASSWORD:?", 2)) << p.output;
    // At the self-destruct's password, the game's address space is capped
    // a little above what it maps now: far too little for the trim's few
    // records of long replays.
    std::ifstream status("/proc/" + std::to_string(p.pid()) + "/status");
    long mappedKb = 0;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmSize:", 0) == 0) mappedKb = std::stol(line.substr(7));
    ASSERT_GT(mappedKb, 0);
    const rlimit cap{static_cast<rlim_t>((mappedKb + 256) * 1024), static_cast<rlim_t>((mappedKb + 256) * 1024)};
    ASSERT_EQ(prlimit(p.pid(), RLIMIT_AS, &cap, nullptr), 0);
    p.type("PW\n");
    EXPECT_TRUE(p.waitFor("PLAY AGAIN")) << p.output;
    p.type("N\n");
    EXPECT_EQ(p.finish(), 0) << p.output;
    EXPECT_EQ(occurrences(p.output, "darkzone: cannot write the captain's log " + dir + "/log: not enough memory (kept in " + dir + "/"), 1u)
        << p.output;
    EXPECT_EQ(p.output.find("bad_alloc"), std::string::npos) << p.output;
  }
  EXPECT_TRUE(app_test::readFile(app::logPath(dir)) == full);  // byte for byte, and no new log left beside it
  const std::vector<std::string> names = app_test::namesIn(dir);
  ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
  const std::string ending = names[0] == "log" ? names[1] : names[0];
  ASSERT_EQ(ending.size(), 20u) << ending;
  ASSERT_EQ(ending.substr(16), ".end");

  // The next start, with room, adds the waiting game before its own.
  ProgramInPty again{Launch(state.path)};
  EXPECT_EQ(playShortGames(again, 1), 0);
  EXPECT_EQ(again.output.find("darkzone:"), std::string::npos) << again.output;
  const app::LogContents log = logIn(dir);
  ASSERT_EQ(log.records().size(), app::kKeptGames);
  EXPECT_EQ(log.records()[app::kKeptGames - 2]->game, ending.substr(0, 16));
  EXPECT_EQ(app_test::namesIn(dir), std::vector<std::string>{"log"});
}

TEST(LogInPlay, ALogThatCannotBeWrittenLeavesTheGamesPlayingAndIsOneLineAtExit) {
  if (const std::string why = testing_support::noOtherUser(); !why.empty()) GTEST_SKIP() << why;
  TempDir state;
  chmod(state.path.c_str(), 0755);  // so an unprivileged player reaches what is inside
  const std::string dir = state.path + "/darkzone";
  ASSERT_EQ(mkdir(dir.c_str(), 0555), 0);
  Launch launch(state.path);
  launch.unprivileged = true;
  ProgramInPty p{launch};
  EXPECT_EQ(playShortGames(p, 2), 0);
  EXPECT_NE(p.output.find("AVE ATQUE VALE"), std::string::npos) << p.output;
  EXPECT_EQ(occurrences(p.output, "darkzone: cannot write the captain's log " + dir + "/log: "), 1u) << p.output;
  EXPECT_EQ(access(app::logPath(dir).c_str(), F_OK), -1);
}

TEST(LogInPlay, TwoGamesEndingTogetherGiveTwoWholeRecords) {
  TempDir state;
  ProgramInPty one{Launch(state.path, {}, "11")}, two{Launch(state.path, {}, "22")};
  for (ProgramInPty* p : {&one, &two}) {
    ASSERT_TRUE(p->waitFor(kTitle)) << p->output;
    p->type(" 1\nPW\nN\n6\n");
    ASSERT_TRUE(p->waitFor("SECRET PASSWORD:?")) << p->output;
  }
  one.type("PW\n");
  two.type("PW\n");
  for (ProgramInPty* p : {&one, &two}) {
    ASSERT_TRUE(p->waitFor("PLAY AGAIN")) << p->output;
    p->type("N\n");
    EXPECT_EQ(p->finish(), 0);
  }
  const app::LogContents log = logIn(state.path + "/darkzone");
  EXPECT_EQ(log.skipped, 0u);
  ASSERT_EQ(log.records().size(), 2u);
  EXPECT_EQ(*log.records()[0]->seed + *log.records()[1]->seed, 33);
}

TEST(LogInPlay, APasswordTypedInAGameIsFoundNowhereUnderTheStateDirectory) {
  TempDir state;
  const std::string password = "SWORDFISH";
  auto nowhere = [&](const char* when) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(state.path)) {
      if (!e.is_regular_file()) continue;
      const std::string bytes = app_test::readFile(e.path());
      for (const std::string& part : {password, std::string("WORDFIS"), std::string("swordfish")})
        EXPECT_EQ(bytes.find(part), std::string::npos) << when << ": " << part << " in " << e.path();
    }
  };
  ProgramInPty p{Launch(state.path)};
  ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
  p.type(" 2\n" + password + "\nN\n1\n2\n");
  ASSERT_TRUE(p.waitFor("COMMAND:?", 3)) << p.output;
  nowhere("while the game is saved");
  p.type("6\nSWORDFISK\n6\nswordfish\n6\n" + password + "\n");
  ASSERT_TRUE(p.waitFor("PLAY AGAIN")) << p.output;
  p.type("N\n");
  EXPECT_EQ(p.finish(), 0);
  const app::LogContents log = logIn(state.path + "/darkzone");
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_EQ(log.records()[0]->ending, app::Ending::SelfDestruct);
  nowhere("once the game is logged");
}

}  // namespace
