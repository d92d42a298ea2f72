// darkzone --replay N as the real program: a game played at a terminal is
// logged, and its replay writes the same transcript, at once into a file or
// a pipe, and at a readable pace on a terminal, where Space hurries it and q
// or Escape stops it; it saves and logs nothing. A number with no game is
// one line and exit status 2.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/log_file.h"
#include "app/program_in_pty.h"

namespace {

using app_test::kTitle;
using app_test::Launch;
using app_test::ProgramInPty;
using app_test::runPiped;
using app_test::TempDir;

constexpr const char* kEnding = "ENTROPY OF PATHFINDER MAXIMIZED";

// A game of some 30 typed lines played at a terminal and logged: its
// transcript up to the play-again question, which a replay leaves out, and
// the blank rows before that question, which only the question brings out.
std::string playALoggedGame(const std::string& state) {
  ProgramInPty p{Launch(state)};
  EXPECT_TRUE(p.waitFor(kTitle)) << p.output;
  std::string keys = " 2\nPW\nN\n";
  for (int k = 0; k < 24; ++k) keys += k % 2 ? "1\n" : "14\n";
  keys += "6\nPX\n6\nPW\n";
  p.type(keys);
  EXPECT_TRUE(p.waitFor("PLAY AGAIN")) << p.output;
  p.type("N\n");
  EXPECT_EQ(p.finish(), 0);
  std::string shown = p.output.substr(0, p.output.find("  DO YOU WISH TO PLAY AGAIN"));
  while (shown.size() > 1 && shown[shown.size() - 2] == '\n') shown.pop_back();
  return shown;
}

std::vector<std::string> filesUnder(const std::string& dir) {
  std::vector<std::string> out = app_test::namesIn(dir);
  for (std::string& name : out) name += " " + app_test::readFile(dir + "/" + name);
  return out;
}

TEST(ReplayProgram, WritesTheGamesTranscriptAndSavesOrLogsNothing) {
  TempDir state;
  const std::string played = playALoggedGame(state.path);
  const std::string dir = state.path + "/darkzone";
  const std::vector<std::string> before = filesUnder(dir);
  const app_test::Piped r = runPiped(state.path, {"--replay", "1"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, played);
  EXPECT_EQ(filesUnder(dir), before);

  const app_test::Piped none = runPiped(state.path, {"--replay", "2"}, "");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "darkzone: cannot replay game 2: the log holds 1 game; see --log\n");
}

TEST(ReplayProgram, OnATerminalItGoesAtAReadablePaceThatSpaceHurriesAndQOrEscapeStops) {
  TempDir state;
  const std::string played = playALoggedGame(state.path);
  struct Case {
    const char* name;
    std::string keys;  // typed once the title is shown
    bool finishes;
  };
  const Case cases[] = {
      {"q", "q", false},
      {"Escape", "\x1b", false},
      {"Space, six times", "      ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramInPty p{Launch(state.path, {"--replay", "1"})};
    ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
    // Some 30 lines at two a second take 15 seconds: a second in, the
    // replay is still under way however loaded the machine is.
    EXPECT_FALSE(p.waitFor("COMMAND:?", 10, 1000)) << p.output;
    const auto start = std::chrono::steady_clock::now();
    p.type(c.keys);
    EXPECT_EQ(p.finish(15000), 0) << p.output;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(p.output.find(kEnding) != std::string::npos, c.finishes) << p.output;
    if (c.finishes) {
      EXPECT_EQ(p.output.substr(0, played.size()), played);
    }
  }
}

// A game left in one window and finished in another is logged once, when it
// ends, and replays from its title.
TEST(ReplayProgram, AResumedGameIsLoggedOnceAndReplaysFromItsTitle) {
  TempDir state;
  app_test::leaveAGameAtItsPrompt(state.path, 2, "PW");
  EXPECT_EQ(access(app::logPath(state.path + "/darkzone").c_str(), F_OK), -1);
  ProgramInPty resumed{Launch(state.path, {"--resume"})};
  ASSERT_TRUE(resumed.waitFor("COMMAND:?")) << resumed.output;
  resumed.type("6\nPW\n");
  ASSERT_TRUE(resumed.waitFor("PLAY AGAIN")) << resumed.output;
  resumed.type("N\n");
  EXPECT_EQ(resumed.finish(), 0);

  const app::Result<app::LogContents> log = app::readLog(app::logPath(state.path + "/darkzone"));
  ASSERT_TRUE(log) << log.error();
  ASSERT_EQ(log->records().size(), 1u);
  EXPECT_EQ(log->records()[0]->keys, " 2\\n\\* \\nN\\n6\\n\\* \\n");
  const app_test::Piped r = runPiped(state.path, {"--replay", "1"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(kTitle), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(kEnding), std::string::npos) << r.out;
}

}  // namespace
