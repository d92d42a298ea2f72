// What could lose or spoil an unfinished game, tried on the real program: a
// game killed at any moment, a size limit, a symbolic link planted where the
// game writes, odd entries named like saves or the log, control bytes in the
// state directory's path, a game fed from a pipe, and the first start after
// saves of the old layout; and a stop signal in the middle of a save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/files.h"
#include "saves/resume.h"
#include "saves/unfinished_games.h"
#include "support/program_in_pty.h"
#include "support/state_files.h"

namespace {

using app_test::readFile;
using app_test::countNames;
using app_test::kTitle;
using app_test::Launch;
using app_test::leaveAGameAtItsPrompt;
using app_test::namesIn;
using app_test::Piped;
using app_test::ProgramInPty;
using app_test::runPiped;
using app_test::TempDir;

// The one save in `dir`, checked as --resume checks it; "" when there is
// not exactly one or it does not load.
std::string theLoadableSave(const std::string& dir) {
  const std::vector<std::string> saves = namesIn(dir, ".save");
  if (saves.size() != 1) return "";
  const app::Result<std::string> bytes = app::readFile(dir + "/" + saves[0], app::UnfinishedGames::kLargestSave);
  return bytes && app::checkSave(*bytes) ? saves[0] : "";
}

// A state directory holding one game left at its first prompt.
class ASavedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    leaveAGameAtItsPrompt(state.path, 2, "SECRET");
    save = theLoadableSave(dir);
    ASSERT_NE(save, "");
  }
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  std::string save;
};

TEST_F(ASavedGame, SurvivesTwoHundredKillsAtRandomMomentsAlwaysReadableAndTheSame) {
  std::mt19937 random(20261224);
  std::string commands;
  for (int k = 0; k < 12; ++k) commands += k % 3 ? "14\n" : "1\n";  // a save at every prompt
  for (int kill = 0; kill < 200; ++kill) {
    {
      ProgramInPty p{Launch(state.path, {"--resume"})};
      // Half the time at once, in the middle of starting; else once it plays.
      if (kill % 2 == 0) {
        ASSERT_TRUE(p.waitFor("COMMAND:?")) << kill << p.output;
      }
      p.type(commands);
      usleep(static_cast<useconds_t>(random() % 8000));
      p.signal(SIGKILL);
      ASSERT_EQ(p.finish(), 128 + SIGKILL);
    }
    // Always the same game, always loadable; what a killed write leaves is
    // cleared by the next start.
    ASSERT_EQ(theLoadableSave(dir), save) << "after kill " << kill;
    ASSERT_LE(countNames(dir, ".tmp."), 2u) << "after kill " << kill;
  }
  ProgramInPty last{Launch(state.path, {"--resume"})};
  ASSERT_TRUE(last.waitFor("COMMAND:?")) << last.output;
  last.type("14\n");
  ASSERT_TRUE(last.waitFor("CURRENT POSITION")) << last.output;
  last.signal(SIGTERM);
  EXPECT_EQ(last.finish(), 128 + SIGTERM);
  EXPECT_EQ(theLoadableSave(dir), save);
  EXPECT_EQ(countNames(dir, ".tmp."), 0u);
}

TEST_F(ASavedGame, IsKeptWholeUnderASizeLimitThatIsReportedOnce) {
  const std::string before = readFile(dir + "/" + save);
  Launch limited(state.path, {"--resume"});
  limited.fileSizeLimit = 1000;  // far less than a save
  ProgramInPty p{limited};
  ASSERT_TRUE(p.waitFor("COMMAND:?")) << p.output;
  p.type("14\n");
  ASSERT_TRUE(p.waitFor("CURRENT POSITION")) << p.output;
  ASSERT_TRUE(p.waitFor("COMMAND:?", 2)) << p.output;
  p.signal(SIGTERM);
  EXPECT_EQ(p.finish(), 128 + SIGTERM);
  const std::string line = "darkzone: cannot save the game to " + dir + "/" + save + ": File too large\n";
  EXPECT_NE(p.output.find(line), std::string::npos) << p.output;
  EXPECT_EQ(p.output.find("cannot save", p.output.find(line) + line.size()), std::string::npos) << "reported once";
  EXPECT_EQ(readFile(dir + "/" + save), before);
  EXPECT_EQ(countNames(dir, ".tmp."), 0u);
}

TEST(SaveFaults, ALinkPlantedAsTheTemporaryFileIsNeverWrittenThrough) {
  TempDir state, elsewhere;
  const std::string dir = state.path + "/darkzone";
  ASSERT_TRUE(app::makeDirectories(dir));
  const std::string victim = elsewhere.path + "/victim";
  app_test::writeFile(victim, "the player's own file");
  // The name the game's own temporary file would once have had.
  Launch launch(state.path);
  launch.beforeStart = [&](pid_t pid) {
    ASSERT_EQ(symlink(victim.c_str(), (dir + "/autosave.tmp." + std::to_string(pid)).c_str()), 0);
  };
  ProgramInPty p{launch};
  ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
  p.type(" 2\nSECRET\nN\n14\n");
  ASSERT_TRUE(p.waitFor("CURRENT POSITION")) << p.output;
  ASSERT_TRUE(p.waitFor("COMMAND:?", 2)) << p.output;
  p.signal(SIGTERM);
  EXPECT_EQ(p.finish(), 128 + SIGTERM);
  EXPECT_EQ(readFile(victim), "the player's own file");
  EXPECT_NE(theLoadableSave(dir), "");
  EXPECT_EQ(countNames(dir, ".tmp."), 0u);
}

TEST(SaveFaults, OddEntriesNamedLikeSavesAreNoGamesAndALinkedLogIsRefusedInOneLine) {
  TempDir state, elsewhere;
  const std::string dir = state.path + "/darkzone";
  leaveAGameAtItsPrompt(elsewhere.path, 2, "PW");
  const std::string realSave = elsewhere.path + "/darkzone/" + theLoadableSave(elsewhere.path + "/darkzone");
  const std::string realLog = elsewhere.path + "/log";
  app_test::writeFile(realLog, "the player's own file\n");
  ASSERT_TRUE(app::makeDirectories(dir));
  const std::string link = "aaaaaaaaaaaaaaaa", pipe = "bbbbbbbbbbbbbbbb", folder = "cccccccccccccccc";
  ASSERT_EQ(symlink(realSave.c_str(), (dir + "/" + link + ".save").c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "/" + pipe + ".save").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/" + folder + ".save").c_str(), 0700), 0);
  ASSERT_EQ(symlink(realLog.c_str(), (dir + "/log").c_str()), 0);
  auto noLocks = [&] {
    for (const std::string& id : {link, pipe, folder})
      EXPECT_EQ(access((dir + "/" + id + ".lock").c_str(), F_OK), -1) << "a lock was made for " << id;
  };

  // Listed, to be refused by name, but no unfinished games of their own.
  const Piped list = runPiped(state.path, {"--resume", "list"}, "");
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 5) << list.out;  // the heading, three, the hint
  for (int n = 1; n <= 3; ++n) {
    ProgramInPty p{Launch(state.path, {"--resume", std::to_string(n)})};
    EXPECT_EQ(p.finish(), 2);
    EXPECT_TRUE(p.output.find(": it is not a regular file\n") != std::string::npos ||
                p.output.find(": it is a symbolic link\n") != std::string::npos)
        << p.output;
    EXPECT_EQ(std::count(p.output.begin(), p.output.end(), '\n'), 1) << p.output;
  }
  noLocks();

  // A game played to its end: the log's link is refused in one line, and no
  // other unfinished game is spoken of.
  ProgramInPty p{Launch(state.path)};
  EXPECT_EQ(app_test::playShortGames(p, 1), 0);
  const std::string after = p.output.substr(p.output.find("PLAY AGAIN"));
  EXPECT_EQ(after.find("unfinished game"), std::string::npos) << after;
  EXPECT_NE(after.find("\ndarkzone: cannot write the captain's log " + dir + "/log: it is a symbolic link"),
            std::string::npos)
      << after;
  EXPECT_EQ(after.find("darkzone:"), after.rfind("darkzone:")) << after;  // one line
  EXPECT_EQ(readFile(realLog), "the player's own file\n");
  noLocks();
}

// A stop signal that comes while a save is written (before the data is
// flushed, or before the write starts) gives the save up: the old file is
// whole and no temporary file is left; without one the new save is in place.
int asks = 0, stopFromAsk = 0;
bool stopFromTheNthAsk() { return ++asks >= stopFromAsk; }

TEST(SaveFaults, AStopSignalDuringASaveLeavesTheOldSaveWhole) {
  struct Case {
    int stopFromAsk;  // 0: never
    bool written;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
    SCOPED_TRACE(c.stopFromAsk);
    TempDir dir;
    const std::string path = dir.path + "/game.save";
    app_test::writeFile(path, "the last save");
    asks = 0;
    stopFromAsk = c.stopFromAsk == 0 ? 1000 : c.stopFromAsk;
    const app::Status saved = app::writeFileAtomically(path, "a newer save", path + ".tmp.", stopFromTheNthAsk);
    EXPECT_EQ(static_cast<bool>(saved), c.written);
    EXPECT_EQ(readFile(path), c.written ? "a newer save" : "the last save");
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"game.save"});
  }
}

TEST(SaveFaults, ControlBytesInTheStatePathAreShownEscapedOnOneLine) {
  TempDir base;
  const std::string odd = "/\x1b]0;X\a\nY";
  const std::string shown = "/\\x1b]0;X\\x07\\x0aY";
  // Listing: nothing there yet.
  const Piped list = runPiped(base.path + odd, {"--resume", "list"}, "");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "There are no unfinished games in " + base.path + shown + "/darkzone.\n");
  {
    ProgramInPty p{Launch(base.path + odd, {"--resume"})};
    EXPECT_EQ(p.finish(), 2);
    EXPECT_EQ(p.output, "darkzone: cannot resume: there is no unfinished game in " + base.path + shown + "/darkzone\n");
  }
  // A state directory that cannot be made: the game goes on, and the one
  // line at the end names it safely.
  app_test::writeFile(base.path + "/file", "");
  ProgramInPty p{Launch(base.path + "/file" + odd)};
  ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
  p.type(" 2\nSECRET\nN\n");
  ASSERT_TRUE(p.waitFor("COMMAND:?")) << p.output;
  p.signal(SIGTERM);
  EXPECT_EQ(p.finish(), 128 + SIGTERM);
  EXPECT_NE(p.output.find("\ndarkzone: cannot save the game: cannot create " + base.path + "/file" + shown +
                          "/darkzone: Not a directory\n"),
            std::string::npos)
      << p.output;
  EXPECT_EQ(p.output.find('\x1b'), std::string::npos);
}

// Everything about the files in `dir` that a game could change.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : namesIn(dir)) {
    struct stat st {};
    lstat((dir + "/" + name).c_str(), &st);
    files[name] = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                  std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                  readFile(dir + "/" + name);
  }
  return files;
}

TEST_F(ASavedGame, AndItsStateDirectoryAreLeftExactlyAsTheyWereByAGameFedFromAPipe) {
  app_test::writeFile(dir + "/autosave", readFile(dir + "/" + save));
  app_test::writeFile(dir + "/autosave.prev", "an old damaged save");
  app_test::writeFile(dir + "/autosave.tmp.77", "left by a killed game");
  app_test::writeFile(dir + "/0123456789abcdef.tmp.abcdef", "left by a killed game");
  app_test::writeFile(dir + "/fedcba9876543210.lock", "");
  const auto before = snapshot(dir);
  ASSERT_EQ(before.size(), 7u);

  const Piped played = runPiped(state.path, {}, " 2\nPW\nN\n14\n");
  EXPECT_EQ(played.status, 0);
  EXPECT_NE(played.out.find("CURRENT POSITION"), std::string::npos) << played.out;
  EXPECT_EQ(played.err, "");
  const Piped ended = runPiped(state.path, {}, " 2\nPW\nN\n6\nPW\nN\n");
  EXPECT_NE(ended.out.find("AVE ATQUE VALE"), std::string::npos) << ended.out;
  const Piped resumed = runPiped(state.path, {"--resume"}, "14\n");
  EXPECT_EQ(resumed.status, 2);
  EXPECT_EQ(resumed.err, "darkzone: --resume needs a terminal: standard input is not one\n");
  const Piped listed = runPiped(state.path, {"--resume", "list"}, "");
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find("  3  "), std::string::npos) << listed.out;
  EXPECT_EQ(snapshot(dir), before);
}

TEST(SaveFaults, SavesOfTheOldLayoutAreTakenOverAtTheFirstStartAtATerminal) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  // Two games as the old layout kept them: the newer one and the one before.
  ASSERT_TRUE(app::makeDirectories(dir));
  for (const char* name : {"autosave.prev", "autosave"}) {
    const bool newer = std::string(name) == "autosave";
    TempDir other;
    leaveAGameAtItsPrompt(other.path, newer ? 2 : 1, newer ? "NEWER" : "OLDER");
    const std::string save = theLoadableSave(other.path + "/darkzone");
    ASSERT_NE(save, "");
    ASSERT_EQ(rename((other.path + "/darkzone/" + save).c_str(), (dir + "/" + name).c_str()), 0);
  }
  app_test::setTime(dir + "/autosave.prev", 1000000);
  const std::string newer = readFile(dir + "/autosave"), older = readFile(dir + "/autosave.prev");

  // Listed as they are, newest first, before any game has started.
  const Piped list = runPiped(state.path, {"--resume", "list"}, "");
  EXPECT_NE(list.out.find("  1  "), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("  2  " + app::savedWhen(timespec{1000000, 0}) + "  stardate"), std::string::npos)
      << list.out;

  // A new game at a terminal takes them over, and says at the end how to
  // find them.
  {
    ProgramInPty p{Launch(state.path)};
    ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
    p.signal(SIGTERM);
    EXPECT_EQ(p.finish(), 128 + SIGTERM);
    EXPECT_NE(p.output.find("\ndarkzone: 2 other unfinished games are saved; darkzone --resume list shows them\n"),
              std::string::npos)
        << p.output;
  }
  EXPECT_EQ(namesIn(dir, "autosave").size() + namesIn(dir, "autosave.prev").size(), 0u);
  const std::vector<std::string> saves = namesIn(dir, ".save");
  ASSERT_EQ(saves.size(), 2u);
  std::vector<std::string> kept{readFile(dir + "/" + saves[0]), readFile(dir + "/" + saves[1])};
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected{newer, older};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);

  // Number 2 is still the older game: its password is the one asked for.
  ProgramInPty second{Launch(state.path, {"--resume", "2"})};
  ASSERT_TRUE(second.waitFor("COMMAND:?")) << second.output;
  second.type("6\nOLDER\n");
  EXPECT_TRUE(second.waitFor("PLAY AGAIN")) << second.output;
}

}  // namespace
