// What the program writes on standard output and what comes of it when that
// fails: into a full disk every kind of output (a piped game, a replay, each
// listing) is one line on standard error and exit status 1; when its reader
// has gone (a pipe into `head`) it ends quietly with status 0; a game
// started at a terminal with its standard output closed says so, and none
// of the files it opens takes the transcript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files.h"
#include "support/program_in_pty.h"

namespace {

using app_test::Launch;
using app_test::Output;
using app_test::ProgramInPty;
using app_test::runPiped;
using app_test::TempDir;

TEST(OutputFaults, AFullDiskIsOneLineAndStatusOneAndAReaderGoneEndsQuietly) {
  TempDir state;
  {
    ProgramInPty p{Launch(state.path)};
    ASSERT_EQ(app_test::playShortGames(p, 1), 0);  // a game in the log to replay
  }
  const struct {
    std::vector<std::string> args;
    std::string keys;
    std::string what;  // as the line names it
  } cases[] = {
      {{}, " 2\nPW\nN\n14\n", "the game's transcript"},
      {{"--replay", "1"}, "", "the replay's transcript"},
      {{"--log", "all"}, "", "the listing"},
      {{"--resume", "list"}, "", "the list of unfinished games"},
      {{"--help"}, "", "the usage"},
      {{"--version"}, "", "the version"},
  };
  for (const auto& c : cases) {
    const std::string name = c.args.empty() ? "a piped game" : c.args[0];
    const app_test::Piped full = runPiped(state.path, c.args, c.keys, {.output = Output::FullDisk});
    EXPECT_EQ(full.status, 1) << name;
    EXPECT_EQ(full.err, "darkzone: cannot write " + c.what + ": No space left on device\n") << name;
    const app_test::Piped gone = runPiped(state.path, c.args, c.keys, {.output = Output::ReaderGone});
    EXPECT_EQ(gone.status, 0) << name;
    EXPECT_EQ(gone.err, "") << name;
  }
}

TEST(OutputFaults, AGameStartedWithItsStandardOutputClosedSaysSoAndNoFileTakesItsTranscript) {
  TempDir state;
  ASSERT_TRUE(app::makeDirectories(state.path + "/darkzone"));
  Launch launch(state.path);
  launch.closedFds = {1};  // darkzone 1>&- at a terminal
  ProgramInPty p{launch};
  p.type(" 1\nPW\nN\n14\n");
  EXPECT_EQ(p.finish(), 1);
  const std::string line = "darkzone: cannot write the game's transcript: Bad file descriptor\n";
  ASSERT_GE(p.output.size(), line.size());
  EXPECT_EQ(p.output.substr(p.output.size() - line.size()), line) << p.output;  // after the terminal's own echo
  EXPECT_EQ(p.output.find("darkzone:"), p.output.size() - line.size()) << p.output;
  for (const std::string& name : app_test::namesIn(state.path + "/darkzone"))
    EXPECT_EQ(app_test::readFile(state.path + "/darkzone/" + name).find("COMMAND"), std::string::npos) << name;
}

}  // namespace
