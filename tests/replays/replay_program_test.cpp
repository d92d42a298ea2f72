// darkzone --replay N as the real program: a game played at a terminal is
// logged, and its replay writes the same transcript, at once into a file or
// a pipe, and at a readable pace on a terminal, where Space hurries it and q
// or Escape stops it; it saves and logs nothing. A number with no game is
// one line and exit status 2.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "support/program_in_pty.h"

namespace {

using app_test::kTitle;
using app_test::Launch;
using app_test::ProgramInPty;
using app_test::runPiped;
using app_test::TempDir;

constexpr const char* kEnding = "ENTROPY OF PATHFINDER MAXIMIZED";

using app_test::filesUnder;
using app_test::playALoggedGame;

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
