// darkzone --share N and --replay CODE as the real program: a logged game's
// code and result line come out through any standard output, and the code
// plays the game back on a machine with no log and no state folder, through
// a pipe or at a terminal's pace, writing nothing anywhere. A code from
// another release or made with another DARKZONE.DOC gets the notices a
// logged game gets; what cannot be shared or replayed is one line and exit
// status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sha256.h"
#include "log/log_file.h"
#include "replays/share_code.h"
#include "support/log_records.h"
#include "support/program_in_pty.h"

namespace {

using app_test::filesUnder;
using app_test::kTitle;
using app_test::Launch;
using app_test::ProgramInPty;
using app_test::runPiped;
using app_test::TempDir;

app::LogRecord newestRecord(const std::string& dir) {
  const app::Result<app::LogContents> log = app::readLog(app::logPath(dir));
  EXPECT_TRUE(log && !log->records().empty());
  return log && !log->records().empty() ? *log->records().back() : app::LogRecord{};
}

TEST(ShareProgram, ACodeFromShareReplaysTheGameAnywhereAndNothingIsWritten) {
  TempDir state;
  const std::string played = app_test::playALoggedGame(state.path);
  const std::string dir = state.path + "/darkzone";
  const app::LogRecord record = newestRecord(dir);
  const std::vector<std::string> before = filesUnder(dir);

  const app_test::Piped shared = runPiped(state.path, {"--share", "1"}, "");
  EXPECT_EQ(shared.status, 0) << shared.err;
  EXPECT_EQ(shared.err, "");
  EXPECT_EQ(shared.out, app::shareCodeOf(record).value() + "\n" + app::resultLine(record) + "\n");
  const std::string code = shared.out.substr(0, shared.out.find('\n'));

  // Neither XDG_STATE_HOME nor HOME: no log, no state folder.
  const app_test::Piped replayed = runPiped("", {"--replay", code}, "");
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err, "");
  EXPECT_EQ(replayed.out, played);

  // At a terminal, at the replay's pace, which Space hurries.
  TempDir elsewhere;
  ProgramInPty p{Launch(elsewhere.path, {"--replay", code})};
  ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
  p.type("      ");
  EXPECT_EQ(p.finish(15000), 0) << p.output;
  EXPECT_EQ(p.output.substr(0, played.size()), played);

  EXPECT_EQ(filesUnder(dir), before);
  EXPECT_EQ(app_test::namesIn(elsewhere.path), std::vector<std::string>{});
}

TEST(ShareProgram, ACodeOfAnotherReleaseOrDocumentGetsTheNoticesOfALoggedGame) {
  // A short game to the self-destruct, as it was logged, but by another
  // release, with other instructions and another ending.
  app::SharedGame g;
  g.release = "0.9.1";
  g.seed = 7;
  g.keys = " 2\\n\\* \\nN\\n6\\n\\* \\n";
  g.document = common::toHex(common::sha256("OTHER RULES\n"));
  const app_test::Piped r = runPiped("", {"--replay", app::encodeShareCode(g).value()}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("ENTROPY OF PATHFINDER MAXIMIZED"), std::string::npos) << r.out;
  EXPECT_EQ(r.err,
            "darkzone: the shared game was played with darkzone 0.9.1: its replay may differ\n"
            "darkzone: the shared game read another DARKZONE.DOC: its pages may differ\n"
            "darkzone: the replay of the shared game did not end as the game did\n");
}

TEST(ShareProgram, WhatCannotBeSharedOrReplayedIsOneLineAndStatusTwo) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  const std::string cannot = "darkzone: cannot share game ";
  app::FinishedGame noReplay = testing_support::sampleGame();
  noReplay.seed.reset();  // resumed from a save that kept no seed

  struct Case {
    const char* name;
    std::string state;
    std::vector<std::string> args;
    std::string err;
  };
  const Case before[] = {
      {"no log", state.path, {"--share", "1"},
       cannot + "1: no game is in the captain's log yet (" + dir + "/log)\n"},
      {"no state folder", "", {"--share", "1"},
       "darkzone: cannot share: neither XDG_STATE_HOME nor HOME is set\n"},
      {"a damaged code", "", {"--replay", "DZ1AAAAAAAAAAAAAAAAAAAAAAAAA"},
       "darkzone: cannot replay the code: it is damaged or cut short\n"},
      {"a word", "", {"--replay", "latest"},
       "darkzone: cannot replay the code: it is not a replay code (those start with DZ1)\n"},
  };
  const auto expectRefused = [](const Case& c) {
    SCOPED_TRACE(c.name);
    const app_test::Piped r = runPiped(c.state, c.args, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  };
  for (const Case& c : before) expectRefused(c);
  ASSERT_TRUE(app::appendToLog(dir, testing_support::recordOf(noReplay)));
  const Case after[] = {
      {"a game with no replay", state.path, {"--share", "1"},
       cannot + "1: its keys were not kept (see darkzone(6))\n"},
      {"a number with no game", state.path, {"--share", "2"},
       cannot + "2: the log holds 1 game; see --log\n"},
  };
  for (const Case& c : after) expectRefused(c);
}

}  // namespace
