// The real program in a real (pseudo-)terminal: its output goes through a
// terminal emulator (libvterm) so the test sees what a player would see,
// colours and cursor included, and the terminal's modes are checked after it
// has gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "terminal/game_in_pty.h"

namespace {

using pty_support::Clock;
using pty_support::GameInPty;

const std::string kF7 = "\x1b[18~";

TEST(RealTerminal, TitleAppearsCentredInColourAndWaitsWithoutSpinning) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
  EXPECT_TRUE(game.altScreen());
  EXPECT_FALSE(game.cursorVisible());
  // The 40-column title stands at terminal columns 21-60.
  EXPECT_EQ(game.row(5), std::string(38, ' ') + "IBM");
  EXPECT_EQ(game.row(10), std::string(24, ' ') + "╒" + [] {
    std::string s;
    for (int k = 0; k < 31; ++k) s += "═";
    return s;
  }() + "╕");
  EXPECT_EQ(game.row(11), std::string(24, ' ') + "│           DARK-ZONE           │");
  EXPECT_EQ(game.row(23), std::string(26, ' ') + "Press space bar to continue");
  // PC bright white, light green and yellow are curses 15, 10 and 11.
  EXPECT_EQ(game.fgIndex(5, 39), 15);
  EXPECT_EQ(game.fgIndex(10, 25), 10);
  EXPECT_EQ(game.fgIndex(23, 27), 11);

  // Waiting for the space bar costs no processor time.
  const long before = game.cpuTicks();
  game.settle(500);
  EXPECT_LE(game.cpuTicks() - before, 5);

  // Keys other than the space bar, and any junk a terminal can send, are
  // ignored; the title stays, and nothing is drawn again for them.
  const std::size_t drawn = game.raw().size();
  game.send("x\r" + kF7 + "\x1b[<0;10;10M" + std::string(1, '\0') + "\x1b[200~pasted\x1b[201~\x1b\x7f\xff");
  game.settle(300);
  EXPECT_EQ(game.row(11), std::string(24, ' ') + "│           DARK-ZONE           │");
  EXPECT_LT(game.raw().size() - drawn, 16u);
  game.send(" ");
  ASSERT_TRUE(game.waitForText("DARK ZONE GAME")) << game.screenText();
  EXPECT_EQ(game.row(1), std::string(33, ' ') + "DARK ZONE GAME");
}

TEST(RealTerminal, BrightColoursAreBoldWhereTheTerminalHasOnlyEight) {
  struct Case {
    const char* term;
    int white, green, yellow;
    bool bold;
  } cases[] = {
      {"xterm-256color", 15, 10, 11, false},
      {"xterm", 7, 2, 3, true},
      {"linux", 7, 2, 3, true},
  };
  for (const Case& c : cases) {
    GameInPty game(c.term);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText("Press space bar to continue")) << c.term << game.screenText();
    EXPECT_EQ(game.row(11), std::string(24, ' ') + "│           DARK-ZONE           │") << c.term;
    EXPECT_EQ(game.fgIndex(5, 39), c.white) << c.term;
    EXPECT_EQ(game.fgIndex(10, 25), c.green) << c.term;
    EXPECT_EQ(game.fgIndex(23, 27), c.yellow) << c.term;
    EXPECT_EQ(game.cell(10, 25).attrs.bold != 0, c.bold) << c.term;
    // The background is painted black, not left to the terminal's default.
    const VTermScreenCell title = game.cell(5, 39);
    EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&title.bg) && title.bg.indexed.idx == 0) << c.term;
  }
}

TEST(RealTerminal, F7AtThePromptGivesTheShortRangeScan) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue"));
  game.send(" ");
  ASSERT_TRUE(game.waitForText("ENTER 2")) << game.screenText();
  game.send("2\r");
  game.settle(200);
  game.send("SECRET\r");
  game.settle(200);
  game.send("N\r");
  ASSERT_TRUE(game.waitForText("COMMAND:")) << game.screenText();

  game.send(kF7);
  ASSERT_TRUE(game.waitForText("COMMAND:? 1")) << game.screenText();
  ASSERT_TRUE(game.waitUntil([&] {
    const std::string s = game.screenText();
    const std::size_t typed = s.find("COMMAND:? 1");
    const std::size_t scan = s.find("STARDATE", typed);
    return scan != std::string::npos && s.find("COMMAND:", scan) != std::string::npos;
  })) << game.screenText();
}

// Commands typed ahead (or pasted) are answered without drawing the pictures
// the next of them replaces at once: the terminal ends up showing exactly
// what it shows when the same commands are typed one at a time, for far
// fewer bytes.
TEST(RealTerminal, TypedAheadCommandsEndOnTheSamePictureForFewerBytes) {
  auto toPrompt = [](GameInPty& game) {
    if (!game.waitForText("Press space bar to continue")) return false;
    game.send(" ");
    if (!game.waitForText("ENTER 2")) return false;
    for (const char* answer : {"2\r", "SECRET\r", "N\r"}) {
      game.settle(150);
      game.send(answer);
    }
    if (!game.waitForText("COMMAND:")) return false;
    game.settle(200);
    return true;
  };
  const char* commands[] = {"1\r", "14\r", "15\r", "98\r", "97\r"};
  const int count = 40;

  GameInPty oneByOne;
  ASSERT_TRUE(oneByOne.started());
  ASSERT_TRUE(toPrompt(oneByOne)) << oneByOne.screenText();
  const std::size_t before1 = oneByOne.raw().size();
  for (int k = 0; k < count; ++k) {
    oneByOne.send(commands[k % 5]);
    oneByOne.settle(40);
  }
  oneByOne.settle(300);
  const std::size_t bytes1 = oneByOne.raw().size() - before1;

  GameInPty pasted;
  ASSERT_TRUE(pasted.started());
  ASSERT_TRUE(toPrompt(pasted)) << pasted.screenText();
  const std::size_t before2 = pasted.raw().size();
  std::string all;
  for (int k = 0; k < count; ++k) all += commands[k % 5];
  pasted.send(all);
  pasted.settle(500);
  const std::size_t bytes2 = pasted.raw().size() - before2;

  EXPECT_EQ(pasted.screenText(), oneByOne.screenText());
  EXPECT_LT(bytes2 * 4, bytes1) << bytes2 << " bytes pasted, " << bytes1 << " one by one";
}

TEST(RealTerminal, TooSmallShowsANoticeAndGrowingBackRedraws) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue"));
  game.resize(20, 60);
  ASSERT_TRUE(game.waitForText("needs 80 x 24, now 60 x 20")) << game.screenText();
  EXPECT_EQ(game.screenText().find("DARK-ZONE"), std::string::npos);
  game.send(" ");  // kept until the game can be seen again
  game.settle(200);
  EXPECT_NE(game.screenText().find("needs 80 x 24"), std::string::npos);

  game.resize(24, 80);
  ASSERT_TRUE(game.waitForText("DARK ZONE GAME")) << game.screenText();
  EXPECT_EQ(game.screenText().find("needs 80 x 24"), std::string::npos);
  EXPECT_EQ(game.row(1), std::string(33, ' ') + "DARK ZONE GAME");
}

TEST(RealTerminal, StartedTooSmallTheTitleWaitsForRoom) {
  GameInPty game("xterm-256color", "1", 24, 79);
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("needs 80 x 24, now 79 x 24")) << game.screenText();
  game.resize(25, 100);
  ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
  // Still at terminal columns 21-60, whatever the width.
  EXPECT_EQ(game.row(5), std::string(38, ' ') + "IBM");
}

TEST(RealTerminal, StopSignalsHandTheTerminalBackAndExitWith128PlusSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    GameInPty game;
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText("Press space bar to continue")) << sig;
    ASSERT_FALSE(game.modes().c_lflag & ECHO) << sig;
    kill(game.pid(), sig);
    EXPECT_EQ(game.waitForExit(), 128 + sig) << sig;
    const termios t = game.modes();
    EXPECT_TRUE(t.c_lflag & ECHO) << sig;
    EXPECT_TRUE(t.c_lflag & ICANON) << sig;
    EXPECT_TRUE(game.cursorVisible()) << sig;
    EXPECT_FALSE(game.altScreen()) << sig;
    // The last picture stays in view on the normal screen.
    EXPECT_NE(game.screenText().find("DARK-ZONE"), std::string::npos) << sig << game.screenText();
  }
}

TEST(RealTerminal, ACrashStillHandsTheTerminalBack) {
  for (int sig : {SIGSEGV, SIGABRT}) {
    GameInPty game;
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText("Press space bar to continue")) << sig;
    kill(game.pid(), sig);
    EXPECT_EQ(game.waitForExit(), 1000 + sig) << sig;  // dies of the signal itself
    const termios t = game.modes();
    EXPECT_TRUE(t.c_lflag & ECHO) << sig;
    EXPECT_TRUE(t.c_lflag & ICANON) << sig;
    EXPECT_TRUE(game.cursorVisible()) << sig;
    EXPECT_FALSE(game.altScreen()) << sig;
  }
}

TEST(RealTerminal, AClosedTerminalEndsTheGameAtOnce) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue"));
  game.hangUp();
  const int status = game.waitForExit();
  EXPECT_TRUE(status == 0 || status == 128 + SIGHUP) << status;
}

TEST(RealTerminal, ABadSeedSettingIsRefusedBeforeTheTerminalIsTouched) {
  GameInPty game("xterm-256color", "12x");
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(), 2);
  EXPECT_NE(game.raw().find("DARKZONE_SEED"), std::string::npos) << game.raw();
  EXPECT_EQ(game.raw().find('\x1b'), std::string::npos) << game.raw();
  EXPECT_FALSE(game.altScreen());
}

// A terminal database of one entry: a glass terminal that cannot place the
// cursor. Curses knows the type, so only the game's own check sends it to
// the plain transcript, and curses has already changed the modes by then.
class GlassTerminfo {
 public:
  GlassTerminfo() {
    char dir[] = "/tmp/darkzone-terminfo-XXXXXX";
    if (!mkdtemp(dir)) return;
    dir_ = dir;
    const std::string source = dir_ + "/glass.src";
    std::ofstream(source) << "glass|a glass terminal without cursor addressing,\n"
                             "\tam, cols#80, lines#24, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n";
    const std::string tic = "tic -x -o '" + dir_ + "' '" + source + "' 2>/dev/null";
    ok_ = std::system(tic.c_str()) == 0;
  }
  ~GlassTerminfo() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

TEST(RealTerminal, WithoutAUsableTermTheGamePlaysAsAPlainTranscript) {
  GlassTerminfo glass;
  ASSERT_TRUE(glass.ok()) << "tic could not compile the test entry";
  for (const char* term : {static_cast<const char*>(nullptr), "dumb", "no-such-terminal", "glass"}) {
    // The game inherits the database; only the glass terminal lives there.
    if (std::string(term ? term : "") == "glass") setenv("TERMINFO", glass.dir().c_str(), 1);
    else unsetenv("TERMINFO");
    GameInPty game(term);
    ASSERT_TRUE(game.started());
    const std::string label = term ? term : "(unset)";
    ASSERT_TRUE(game.waitForText("Press space bar to continue")) << label;
    game.send(" ");
    EXPECT_TRUE(game.waitForText("DARK ZONE GAME")) << label;
    kill(game.pid(), SIGTERM);
    const int status = game.waitForExit();
    EXPECT_TRUE(status == 0 || status == 128 + SIGTERM) << label << " " << status;
    EXPECT_EQ(game.raw().find('\x1b'), std::string::npos) << label;
    EXPECT_TRUE(game.modes().c_lflag & ECHO) << label;
  }
  unsetenv("TERMINFO");
}

}  // namespace
