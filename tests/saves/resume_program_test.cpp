// The real program at a terminal saves at every prompt, one save per game: a
// game cut off by a hang-up goes on with `darkzone --resume` exactly where it
// was; two windows play two games side by side without touching each other's
// save; a game ended after --resume prev leaves the other one alone; a
// damaged save or a pipe named like a save is refused at once; a piped game
// leaves the state directory exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "saves/save_game.h"
#include "support/program_in_pty.h"
#include "support/state_files.h"

namespace {

using app_test::Launch;
using app_test::ProgramInPty;
using app_test::TempDir;
using app_test::readFile;
using app_test::expectHungUp;
using app_test::kTitle;
using app_test::leaveAGameAtItsPrompt;
using app_test::runPiped;
using app_test::Piped;


// `text` from the first `from` to the end of the line holding the next `to`.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  const std::size_t mark = start == std::string::npos ? start : text.find(to, start);
  if (mark == std::string::npos) return "";
  return text.substr(start, text.find('\n', mark) - start);
}

TEST(ResumeProgram, AGameCutOffByAHangUpGoesOnWhereItWas) {
  TempDir state, other;
  std::string whole;
  {
    ProgramInPty p{Launch(other.path)};
    ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
    p.type(" 2\nSECRET\nN\n1\n3\n250\n14\n");
    ASSERT_TRUE(p.waitFor("CURRENT POSITION")) << p.output;
    ASSERT_TRUE(p.waitFor("COMMAND:?", 4)) << p.output;
    whole = p.output;
  }
  {
    ProgramInPty p{Launch(state.path)};
    ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
    p.type(" 2\nSECRET\nN\n1\n");
    ASSERT_TRUE(p.waitFor("COMMAND:?", 2)) << p.output;
    p.hangUp();
    expectHungUp(p);
  }
  ProgramInPty resumed{Launch(state.path, {"--resume"})};
  ASSERT_TRUE(resumed.waitFor("COMMAND:?")) << resumed.output;
  resumed.type("3\n250\n14\n");
  ASSERT_TRUE(resumed.waitFor("CURRENT POSITION")) << resumed.output;
  ASSERT_TRUE(resumed.waitFor("COMMAND:?", 3)) << resumed.output;
  // The saved screen comes first, then the same play as the whole game's.
  EXPECT_NE(resumed.output.find("ENERGY SHEILDS   DOWN, 3000"), std::string::npos) << resumed.output;
  const std::string play = between(whole, "COMMAND:? 3", "CURRENT POSITION");
  EXPECT_NE(play, "");
  EXPECT_EQ(between(resumed.output, "COMMAND:? 3", "CURRENT POSITION"), play);
}

// Whatever signal ends the game, the save of its last prompt is there to
// go on from, with what that prompt's screen showed.
TEST(ResumeProgram, EverySignalThatEndsTheGameKeepsTheSaveOfTheLastPrompt) {
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGALRM, SIGKILL}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir state;
    {
      ProgramInPty p{Launch(state.path)};
      ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
      p.type(" 2\nSECRET\nN\n14\n");
      ASSERT_TRUE(p.waitFor("CURRENT POSITION")) << p.output;
      ASSERT_TRUE(p.waitFor("COMMAND:?", 2)) << p.output;
      p.signal(sig);
      EXPECT_NE(p.finish(), -1);
    }
    ProgramInPty resumed{Launch(state.path, {"--resume"})};
    ASSERT_TRUE(resumed.waitFor("COMMAND:?")) << resumed.output;
    EXPECT_NE(resumed.output.find("CURRENT POSITION"), std::string::npos) << resumed.output;
  }
}

// A paste is played to its end, and the game waiting after it has its
// latest prompt saved, every key of the paste in its history.
TEST(ResumeProgram, AGameWaitingAfterAPasteHasItsLatestPromptSaved) {
  TempDir state;
  std::string paste = " 2\nSECRET\nN\n", commands;
  for (int k = 0; k < 300; ++k) {
    paste += k % 2 ? "14\n" : "1\n";
    commands += k % 2 ? "14\r" : "1\r";
  }
  ProgramInPty p{Launch(state.path)};
  ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
  p.type(paste);
  ASSERT_TRUE(p.waitFor("COMMAND:?", 301)) << p.output;
  p.signal(SIGKILL);
  EXPECT_EQ(p.finish(), 128 + SIGKILL);
  const std::vector<std::string> saves = app_test::namesIn(state.path + "/darkzone", ".save");
  ASSERT_EQ(saves.size(), 1u);
  const app::Result<app::SaveContents> saved = app::decodeSave(readFile(state.path + "/darkzone/" + saves[0]));
  ASSERT_TRUE(saved) << saved.error();
  // The start's three lines, then every command of the paste.
  const std::string& keys = saved->keys.bytes();
  ASSERT_GE(keys.size(), commands.size());
  EXPECT_EQ(keys.substr(keys.size() - commands.size()), commands);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), '\r'), 3 + 300);
}

TEST(ResumeProgram, EndingTheGameResumedWithPrevLeavesTheOtherGameAlone) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  leaveAGameAtItsPrompt(state.path, 1, "FIRST");
  const std::vector<std::string> first = app_test::namesIn(dir, ".save");
  ASSERT_EQ(first.size(), 1u);
  leaveAGameAtItsPrompt(state.path, 2, "SECOND");
  std::vector<std::string> both = app_test::namesIn(dir, ".save");
  ASSERT_EQ(both.size(), 2u);
  const std::string second = both[0] == first[0] ? both[1] : both[0];
  const std::string secondBytes = readFile(dir + "/" + second);

  // The first game, one before the newest, self-destructs.
  ProgramInPty prev{Launch(state.path, {"--resume", "prev"})};
  ASSERT_TRUE(prev.waitFor("COMMAND:?")) << prev.output;
  prev.type("6\nFIRST\n");
  ASSERT_TRUE(prev.waitFor("PLAY AGAIN")) << prev.output;
  prev.type("N\n");
  EXPECT_EQ(prev.finish(), 0) << prev.output;

  EXPECT_EQ(app_test::namesIn(dir, ".save"), std::vector<std::string>{second});
  EXPECT_EQ(readFile(dir + "/" + second), secondBytes);
  ProgramInPty again{Launch(state.path, {"--resume"})};
  ASSERT_TRUE(again.waitFor("COMMAND:?")) << again.output;
  again.type("6\nSECOND\n");  // the second game's password is the one asked for
  EXPECT_TRUE(again.waitFor("PLAY AGAIN")) << again.output;
}

TEST(ResumeProgram, TwoWindowsPlayTwoGamesInOneStateDirectory) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  ProgramInPty one{Launch(state.path, {}, "7")}, two{Launch(state.path, {}, "8")};
  ASSERT_TRUE(one.waitFor(kTitle)) << one.output;
  ASSERT_TRUE(two.waitFor(kTitle)) << two.output;
  one.type(" 2\nONE\nN\n");
  two.type(" 2\nTWO\nN\n");
  ASSERT_TRUE(one.waitFor("COMMAND:?")) << one.output;
  ASSERT_TRUE(two.waitFor("COMMAND:?")) << two.output;
  ASSERT_EQ(app_test::namesIn(dir, ".save").size(), 2u);

  // Both are listed as being played; --resume finds none free and says so.
  const Piped list = runPiped(state.path, {"--resume", "list"}, "");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(app_test::occurrences(list.out, "(played elsewhere)"), 2u) << list.out;
  {
    ProgramInPty third{Launch(state.path, {"--resume"})};
    EXPECT_EQ(third.finish(), 2);
    EXPECT_NE(third.output.find(": it is being played elsewhere\n"), std::string::npos) << third.output;
    EXPECT_EQ(std::count(third.output.begin(), third.output.end(), '\n'), 1) << third.output;
  }
  {
    ProgramInPty third{Launch(state.path, {"--resume", "2"})};
    EXPECT_EQ(third.finish(), 2);
    EXPECT_NE(third.output.find("is being played elsewhere"), std::string::npos) << third.output;
  }
  {
    ProgramInPty third{Launch(state.path, {"--resume", "prev"})};
    EXPECT_EQ(third.finish(), 2);
    EXPECT_EQ(third.output, "darkzone: cannot resume: no second unfinished game in " + dir + " is free to play\n");
  }

  // Both play on; one self-destructs while the other is still at work.
  one.type("14\n");
  two.type("14\n");
  ASSERT_TRUE(one.waitFor("CURRENT POSITION")) << one.output;
  ASSERT_TRUE(two.waitFor("CURRENT POSITION")) << two.output;
  ASSERT_TRUE(two.waitFor("COMMAND:?", 2)) << two.output;
  const std::vector<std::string> saves = app_test::namesIn(dir, ".save");
  one.type("6\nONE\n");
  ASSERT_TRUE(one.waitFor("PLAY AGAIN")) << one.output;
  one.type("N\n");
  EXPECT_EQ(one.finish(), 0);
  const std::vector<std::string> left = app_test::namesIn(dir, ".save");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(std::count(saves.begin(), saves.end(), left[0]), 1);
  // The one left is the second window's, which goes on saving.
  const std::string before = readFile(dir + "/" + left[0]);
  two.type("1\n");
  ASSERT_TRUE(two.waitFor("COMMAND:?", 3)) << two.output;
  EXPECT_NE(readFile(dir + "/" + left[0]), before);
  two.hangUp();
  expectHungUp(two);
  ProgramInPty resumed{Launch(state.path, {"--resume"})};
  ASSERT_TRUE(resumed.waitFor("COMMAND:?")) << resumed.output;
  resumed.type("6\nTWO\n");
  EXPECT_TRUE(resumed.waitFor("PLAY AGAIN")) << resumed.output;
}

TEST(ResumeProgram, AFinishedGameCannotBeResumedAndADamagedSaveOrAPipeIsRefusedAtOnce) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  {
    ProgramInPty p{Launch(state.path)};
    ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
    p.type(" 2\nSECRET\nN\n");
    ASSERT_TRUE(p.waitFor("COMMAND:?")) << p.output;  // saved there
    p.type("6\nSECRET\n");
    ASSERT_TRUE(p.waitFor("PLAY AGAIN")) << p.output;
    p.type("N\n");
    EXPECT_EQ(p.finish(), 0);
    ASSERT_NE(p.output.find("AVE ATQUE VALE"), std::string::npos) << p.output;
  }
  // Its save is gone; only its record in the captain's log is left.
  EXPECT_EQ(app_test::namesIn(dir), std::vector<std::string>{"log"});
  {
    ProgramInPty none{Launch(state.path, {"--resume"})};
    EXPECT_EQ(none.finish(), 2);
    EXPECT_EQ(none.output, "darkzone: cannot resume: there is no unfinished game in " + dir + "\n");
  }
  // A damaged save of the old layout: taken over, then refused by name,
  // pointing to the list only when there are other games in it.
  for (const bool others : {false, true}) {
    if (others) leaveAGameAtItsPrompt(state.path, 2, "OTHER");
    std::ofstream(dir + "/autosave") << "DZSAVE junk";
    const std::vector<std::string> before = app_test::namesIn(dir, ".save");
    ProgramInPty damaged{Launch(state.path, {"--resume"})};
    EXPECT_EQ(damaged.finish(), 2);
    std::vector<std::string> taken = app_test::namesIn(dir, ".save");
    for (const std::string& name : before) taken.erase(std::remove(taken.begin(), taken.end(), name), taken.end());
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(damaged.output, "darkzone: cannot resume " + dir + "/" + taken[0] + ": not a DARK ZONE saved game" +
                                  (others ? "; see --resume list" : "") + "\n");
    for (const std::string& name : app_test::namesIn(dir, ".save")) std::filesystem::remove(dir + "/" + name);
  }
  // A pipe named like a save never holds up the program.
  for (const std::string name : {"autosave", "0123456789abcdef.save"}) {
    ASSERT_EQ(mkfifo((dir + "/" + name).c_str(), 0600), 0);
    ProgramInPty fifo{Launch(state.path, {"--resume"})};
    EXPECT_EQ(fifo.finish(3000), 2) << name;
    EXPECT_EQ(fifo.output, "darkzone: cannot resume " + dir + "/" + name + ": it is not a regular file\n") << name;
    const Piped list = runPiped(state.path, {"--resume", "list"}, "");
    EXPECT_NE(list.out.find("cannot be resumed: it is not a regular file"), std::string::npos) << list.out;
    std::filesystem::remove(dir + "/" + name);
  }
}

}  // namespace
