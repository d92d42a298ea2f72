// The real program in a real (pseudo-)terminal: its output goes through a
// terminal emulator (libvterm) so the test sees what a player would see,
// colours and cursor included, and the terminal's modes are checked after it
// has gone.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/game_in_pty.h"

namespace {

using pty_support::Clock;
using pty_support::GameInPty;

const std::string kF7 = "\x1b[18~";

// True when the output sets a foreground or background colour anywhere
// (SGR 30-49 or 90-107).
bool setsAColour(const std::string& raw) {
  for (std::size_t at = raw.find("\x1b["); at != std::string::npos; at = raw.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < raw.size() && (std::isdigit(static_cast<unsigned char>(raw[end])) || raw[end] == ';')) ++end;
    if (end >= raw.size() || raw[end] != 'm') continue;
    std::istringstream params(raw.substr(at + 2, end - at - 2));
    for (std::string p; std::getline(params, p, ';');) {
      const int n = p.empty() ? 0 : std::stoi(p);
      if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
    }
  }
  return false;
}

TEST(RealTerminal, TitleAppearsCentredInColourAndWaitsWithoutSpinning) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
  EXPECT_TRUE(game.altScreen());
  EXPECT_FALSE(game.cursorVisible());
  // The cursor is hidden on the game's own screen before anything of the
  // title reaches it, and is not shown again while the title stands.
  const std::size_t hidden = game.raw().find("\x1b[?25l");
  EXPECT_LT(game.raw().rfind("\x1b[?1049h", hidden), hidden);
  EXPECT_LT(hidden, game.raw().find("IBM"));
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
  ASSERT_TRUE(game.waitUntilQuiet());
  EXPECT_EQ(game.row(11), std::string(24, ' ') + "│           DARK-ZONE           │");
  EXPECT_LT(game.raw().size() - drawn, 16u);
  EXPECT_EQ(game.raw().find("\x1b[?25h"), std::string::npos);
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

// Every cell stands on the game's own black, never on the terminal's default
// background: at the title, back from a Ctrl-Z, on the first screen of the
// game, and once the window has been too small and large again.
TEST(RealTerminal, EveryCellStandsOnBlackAfterCtrlZAndAResize) {
  pty_support::PtyOptions o;
  o.asJob = true;  // so that Ctrl-Z stops it
  GameInPty game(o);
  ASSERT_TRUE(game.started());
  auto offBlack = [&] {
    int n = 0;
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= 80; ++c) {
        const VTermScreenCell cell = game.cell(r, c);
        if (!VTERM_COLOR_IS_INDEXED(&cell.bg) || cell.bg.indexed.idx != 0) ++n;
      }
    return n;
  };
  ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
  ASSERT_TRUE(game.waitUntilQuiet());
  EXPECT_EQ(offBlack(), 0) << "at the title";

  game.send("\x1a");
  ASSERT_TRUE(game.waitUntil([&] { return game.stopped(); }));
  kill(game.pid(), SIGCONT);
  ASSERT_TRUE(game.waitUntil([&] { return !game.stopped() && game.altScreen(); }));
  ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
  ASSERT_TRUE(game.waitUntilQuiet());
  EXPECT_EQ(offBlack(), 0) << "back from Ctrl-Z";

  game.send(" ");
  ASSERT_TRUE(game.waitForText("DARK ZONE GAME")) << game.screenText();
  ASSERT_TRUE(game.waitUntilQuiet());
  EXPECT_EQ(offBlack(), 0) << "the first screen of the game";

  game.resize(20, 70);
  ASSERT_TRUE(game.waitForText("needs 80 x 24")) << game.screenText();
  game.resize(24, 80);
  ASSERT_TRUE(game.waitForText("DARK ZONE GAME")) << game.screenText();
  ASSERT_TRUE(game.waitUntilQuiet());
  EXPECT_EQ(offBlack(), 0) << "after the resize";
}

// NO_COLOR (set and not empty) takes the colours away and nothing else: no
// colour pairs, the terminal's own background, the PC's bright colours bold.
TEST(RealTerminal, NoColorDrawsWithoutColoursAndBrightAsBold) {
  struct Case {
    const char* value;
    bool colours;
  } cases[] = {{"1", false}, {"yes please", false}, {"", true}};
  for (const Case& c : cases) {
    pty_support::PtyOptions o;
    o.env = {{"NO_COLOR", c.value}};
    GameInPty game(o);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText("Press space bar to continue")) << c.value << game.screenText();
    // Text and layout as ever.
    EXPECT_EQ(game.row(5), std::string(38, ' ') + "IBM") << c.value;
    EXPECT_EQ(game.row(11), std::string(24, ' ') + "│           DARK-ZONE           │") << c.value;
    EXPECT_EQ(game.row(23), std::string(26, ' ') + "Press space bar to continue") << c.value;
    EXPECT_FALSE(game.cursorVisible()) << c.value;
    for (const auto& [r, col] : {std::pair{5, 39}, {10, 25}, {23, 27}}) {
      const VTermScreenCell cell = game.cell(r, col);
      if (c.colours) {
        EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << c.value;
        EXPECT_FALSE(cell.attrs.bold) << c.value;
      } else {
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) << c.value << " row " << r;
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) << c.value << " row " << r;
        EXPECT_TRUE(cell.attrs.bold) << c.value << " row " << r;  // PC 15, 10 and 14 are bright
      }
    }
    EXPECT_EQ(setsAColour(game.raw()), c.colours) << c.value;
  }
}

TEST(RealTerminal, F7AtThePromptGivesTheShortRangeScan) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue"));
  game.send(" ");
  ASSERT_TRUE(game.waitForText("ENTER 2")) << game.screenText();
  game.send("2\r");
  ASSERT_TRUE(game.waitForText("PASSWORD")) << game.screenText();
  game.send("SECRET\r");
  ASSERT_TRUE(game.waitForText("FURTHER INSTRUCTIONS")) << game.screenText();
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
      if (!game.waitUntilQuiet()) return false;
      game.send(answer);
    }
    return game.waitForText("COMMAND:") && game.waitUntilQuiet();
  };
  const char* commands[] = {"1\r", "14\r", "15\r", "98\r", "97\r"};
  const int count = 40;

  GameInPty oneByOne;
  ASSERT_TRUE(oneByOne.started());
  ASSERT_TRUE(toPrompt(oneByOne)) << oneByOne.screenText();
  const std::size_t before1 = oneByOne.raw().size();
  for (int k = 0; k < count; ++k) {
    oneByOne.send(commands[k % 5]);
    ASSERT_TRUE(oneByOne.waitUntilQuiet());
  }
  const std::size_t bytes1 = oneByOne.raw().size() - before1;

  GameInPty pasted;
  ASSERT_TRUE(pasted.started());
  ASSERT_TRUE(toPrompt(pasted)) << pasted.screenText();
  const std::size_t before2 = pasted.raw().size();
  std::string all;
  for (int k = 0; k < count; ++k) all += commands[k % 5];
  pasted.send(all);
  ASSERT_TRUE(pasted.waitUntilQuiet(20000));
  const std::size_t bytes2 = pasted.raw().size() - before2;

  EXPECT_EQ(pasted.screenText(), oneByOne.screenText());
  EXPECT_LT(bytes2 * 4, bytes1) << bytes2 << " bytes pasted, " << bytes1 << " one by one";
}

// Keys typed while the game cannot be seen are dropped, never carried out
// blind: at the title, and at a prompt; the notice says so in any window.
TEST(RealTerminal, TooSmallShowsANoticeDropsTheKeysAndGrowingBackRedraws) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue"));
  game.resize(20, 60);
  ASSERT_TRUE(game.waitForText("needs 80 x 24, now 60 x 20; keys are ignored until then")) << game.screenText();
  EXPECT_EQ(game.screenText().find("DARK-ZONE"), std::string::npos);
  game.send(" ");
  ASSERT_TRUE(game.waitUntilQuiet());
  // Narrower than the notice (a phone's window): all of it, broken between words.
  game.resize(10, 30);
  ASSERT_TRUE(game.waitForText("keys are ignored until then")) << game.screenText();
  EXPECT_EQ(game.row(1), "needs 80 x 24, now 30 x 10;") << game.screenText();
  game.resize(3, 12);
  ASSERT_TRUE(game.waitForText("3; keys are")) << game.screenText();
  EXPECT_EQ(game.screenText(), "needs 80 x\n24, now 12 x\n3; keys are\n") << game.screenText();
  game.resize(24, 80);
  ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
  EXPECT_EQ(game.screenText().find("needs 80 x 24"), std::string::npos);
  EXPECT_EQ(game.row(11), std::string(24, ' ') + "│           DARK-ZONE           │");

  game.send(" ");
  ASSERT_TRUE(game.waitForText("ENTER 2")) << game.screenText();
  game.resize(20, 60);
  ASSERT_TRUE(game.waitForText("needs 80 x 24")) << game.screenText();
  game.send("1\r");
  ASSERT_TRUE(game.waitUntilQuiet());
  game.resize(24, 80);
  ASSERT_TRUE(game.waitForText("ENTER 2")) << game.screenText();
  EXPECT_EQ(game.screenText().find("PASSWORD"), std::string::npos) << game.screenText();
  game.send("2\r");
  ASSERT_TRUE(game.waitForText("PASSWORD")) << game.screenText();
  EXPECT_EQ(game.screenText().find("? 1"), std::string::npos) << game.screenText();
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
    if (sig == SIGINT) game.send("\x03");  // Ctrl-C, as the player types it
    else kill(game.pid(), sig);
    EXPECT_EQ(game.waitForExit(), 128 + sig) << sig;
    const termios t = game.modes();
    EXPECT_TRUE(t.c_lflag & ECHO) << sig;
    EXPECT_TRUE(t.c_lflag & ICANON) << sig;
    EXPECT_TRUE(game.cursorVisible()) << sig;
    EXPECT_FALSE(game.altScreen()) << sig;
    // The last picture stays in view on the normal screen, at the columns
    // it stood at.
    EXPECT_NE(game.screenText().find("\n" + std::string(24, ' ') + "│           DARK-ZONE           │\n"),
              std::string::npos)
        << sig << game.screenText();
  }
}

TEST(RealTerminal, AClosedTerminalEndsTheGameAtOnce) {
  GameInPty game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue"));
  game.hangUp();
  const int status = game.waitForExit();
  EXPECT_EQ(status, 128 + SIGHUP);
}

TEST(RealTerminal, ABadSeedSettingIsRefusedBeforeTheTerminalIsTouched) {
  GameInPty game("xterm-256color", "12x");
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(), 2);
  EXPECT_NE(game.raw().find("DARKZONE_SEED"), std::string::npos) << game.raw();
  EXPECT_EQ(game.raw().find('\x1b'), std::string::npos) << game.raw();
  EXPECT_FALSE(game.altScreen());
}

// --plain on a terminal: the transcript a screen reader can follow, with no
// escape sequence at all; the keyboard without echo or line editing while
// the game runs (the game echoes, stars for a password), handed back as it
// was found.
TEST(RealTerminal, PlainGivesTheTranscriptOnATerminal) {
  pty_support::PtyOptions o;
  o.args = {"--plain"};
  GameInPty game(o);
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
  const termios playing = game.modes();
  EXPECT_FALSE(playing.c_lflag & (ICANON | ECHO));
  EXPECT_TRUE(playing.c_lflag & ISIG);
  game.send(" ");
  ASSERT_TRUE(game.waitForText("ENTER 2")) << game.screenText();
  game.send("2\r");
  ASSERT_TRUE(game.waitForText("PASSWORD")) << game.screenText();
  game.send("PW\r");
  ASSERT_TRUE(game.waitForText("INSTRUCTIONS")) << game.screenText();
  EXPECT_NE(game.screenText().find("PASSWORD:? **\n"), std::string::npos) << game.screenText();
  game.send("N\r");
  ASSERT_TRUE(game.waitForText("COMMAND:")) << game.screenText();
  // A slip taken back with Backspace is taken back on the terminal too.
  game.send("98\x7f" "9\r");
  ASSERT_TRUE(game.waitUntil([&] { return game.raw().find("X 8 ") != std::string::npos &&
                                          game.raw().rfind("COMMAND:") > game.raw().find("X 8 "); }))
      << game.screenText();
  EXPECT_NE(game.screenText().find("COMMAND:? 99\n"), std::string::npos) << game.screenText();
  game.send("6\rPW\r");
  ASSERT_TRUE(game.waitForText("PLAY AGAIN")) << game.screenText();
  game.send("N\r");
  EXPECT_EQ(game.waitForExit(), 0);

  const std::string& raw = game.raw();
  EXPECT_EQ(raw.find('\x1b'), std::string::npos);
  EXPECT_EQ(raw.find("PW"), std::string::npos);
  // The true galaxy map, redrawn in place cell by cell, shows each row once.
  for (const char* row : {"X 1 ", "X 4 ", "X 8 "}) {
    const std::size_t first = raw.find(row);
    EXPECT_NE(first, std::string::npos) << row;
    EXPECT_EQ(raw.find(row, first + 1), std::string::npos) << row << "\n" << raw;
  }
  EXPECT_EQ(pty_support::modesDiffer(game.modes(), pty_support::freshModes()), "");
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
