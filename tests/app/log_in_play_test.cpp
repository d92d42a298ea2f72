// The captain's log as the real program keeps it, on a pseudo-terminal as a
// player plays: each finished game appends its record, past damaged lines
// and through a trim of a full log; a log that cannot be written leaves the
// games playing and is one line at exit; two games ending together give two
// whole records; and a password typed in a game is found nowhere under the
// state directory, saves included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/log_file.h"
#include "app/program_in_pty.h"
#include "support/log_records.h"

namespace {

using app_test::kTitle;
using app_test::Launch;
using app_test::ProgramInPty;
using app_test::TempDir;

// A short game to the self-destruct at the first command.
constexpr const char* kShortGame = " 1\nPW\nN\n6\nPW\n";

app::LogContents logIn(const std::string& dir) {
  app::Result<app::LogContents> log = app::readLog(app::logPath(dir));
  EXPECT_TRUE(log) << log.error();
  return log ? std::move(*log) : app::LogContents{};
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Games played to their ends in one run, answering yes to play again
// between them: the program's exit status.
int playShortGames(ProgramInPty& p, int games) {
  for (int g = 1; g <= games; ++g) {
    EXPECT_TRUE(p.waitFor(kTitle, g)) << p.output;
    p.type(kShortGame);
    EXPECT_TRUE(p.waitFor("PLAY AGAIN", g)) << p.output;
    p.type(g < games ? "Y\n" : "N\n");
  }
  return p.finish();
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
