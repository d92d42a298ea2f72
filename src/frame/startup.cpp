// Start-up and shutdown: the title, the command menu's texts, the heading,
// the function keys, Caps Lock and the seed before every game; the
// play-again question after it.
#include "galaxy/galaxy.h"
#include "frame/startup.h"

#include <string>

namespace engine {
namespace {

using console::End;

// The command menu shown by command 98, line by line, 29 characters each.
constexpr const char* kMenuLines[22] = {
    " 0 = LAY IN COURSE-WARP SPEED", " 1 = SHORT RANGE SENSOR SCAN ",
    " 2 = LONG RANGE SENSOR SCAN  ", " 3 = FIRE PHASERS            ",
    " 4 = FIRE PHOTON TORPEDOES   ", " 5 = DAMAGE CONTROL REPORT   ",
    " 6 = SELF-DESTRUCT           ", " 7 = ABANDON SHIP            ",
    " 8 = ACTIVATE ENERGY SHEILDS ", " 9 = DEACTIVATE ENERGY SHEILD",
    "10 = FIRE EXPERIMNT DEATH RAY", "11 = BEAM TO STAR BASE       ",
    "12 = ENGAGE IMPULSE ENGINES  ", "13 = ATTEMPT REPAIRS TO SHIP ",
    "14 = PRINT CURRENT POSITION  ", "15 = MAP OF KNOWN GALAXY     ",
    "                             ", "  Compass Rose     4  3  2   ",
    "   for Course       \\ | /    ", "   Setting of     5---|---1  ",
    " Pathfinder and     / | \\    ", "   Torpedoes       6  7  8   ",
};

// A box edge: left corner, 29 or 31 times the double line, right corner.
std::string edge(char left, int width, char right) {
  return std::string(1, left) + std::string(static_cast<std::size_t>(width), '\xCD') + right;
}

void fillMenu(GameState& s) {
  for (int k = 1; k <= 22; ++k) s.menuLines[k] = kMenuLines[k - 1];
  s.menuBoxTop = edge('\xC9', 29, '\xBB');
  s.menuBoxBottom = edge('\xC8', 29, '\xBC');
}

// The two texts each function key can type; '\r' is Enter.
struct KeyTexts {
  const char* game;
  const char* standard;
};
constexpr KeyTexts kFunctionKeys[10] = {
    {"LIST ", "LIST "},
    {"RUN\r", "RUN\r"},
    {"LOAD\"", "LOAD\""},
    {"SAVE\"", "SAVE\""},
    {"CONT\r", "CONT\r"},
    {",\"LPT1:\r", ",\"LPT1:\r"},
    {"1\r", "TRON\r"},
    {"2\r", "TROFF\r"},
    {"15\r", "KEY"},
    {"98\r", "SCREEN 0,0,0\r"},
};

}  // namespace

Entry startUp(Game& g) {
  // A new game starts from nothing: every field back at zero, and no key
  // typed yet.
  g.s = GameState{};
  g.con.keyHistory().restart();
  titleScreen(g);
  g.con.clearScreen();
  fillMenu(g.s);
  g.con.setWidth(80);
  // Still in the yellow of the title's last line, until generation changes it.
  g.con.line("                                 DARK ZONE GAME");
  g.con.newLine();
  g.con.newLine();
  clearKnownGalaxy(g.s);
  setGameKeys(g.con);
  capsLockOn(g.con);
  g.con.newLine();
  g.con.newLine();
  seedRandom(g);
  return Entry::GenerateGalaxy;
}

void titleScreen(Game& g) {
  console::Console& con = g.con;
  con.setWidth(40);
  con.setTextMode();
  con.setColor(15, 0, 0);
  con.clearScreen();
  con.locate(5, 19);
  con.printText("IBM");
  con.locate(7, 12, 0);
  con.printText("Personal Computer");

  con.setColor(10, 0);
  const std::string side(1, '\xB3');
  const std::string blank(31, ' ');
  const std::string box[6] = {
      edge('\xD5', 31, '\xB8'),
      side + "           DARK-ZONE           " + side,
      side + blank + side,
      side + blank + side,
      side + "         Version 6.40          " + side,
      edge('\xD4', 31, '\xBE'),
  };
  for (int k = 0; k < 6; ++k) {
    con.locate(10 + k, 5, 0);
    con.printText(box[k]);
  }

  con.setColor(14, 0);
  con.locate(23, 7);
  con.printText("Press space bar to continue");

  // Only the space bar goes on; any other key, a function key included, is
  // read and dropped. pollKey waits on the keyboard, so this costs no time.
  do {
    g.s.answerText = con.pollKey();
  } while (g.s.answerText != " ");
}

std::uint16_t clockSeed(std::string_view t) {
  auto code = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0u; };
  auto field = [&](std::size_t i) { return code(i) + 256u * code(i + 1); };
  return static_cast<std::uint16_t>(field(6) + field(3));
}

void seedRandom(Game& g) {
  const std::uint16_t seed = g.seedOverride ? *g.seedOverride : clockSeed(g.clock.timeOfDay());
  g.s.rng.seed(seed);
}

void setGameKeys(console::Console& con) {
  con.setKeyLine(false);
  for (int n = 1; n <= 10; ++n) con.setFunctionKey(n, kFunctionKeys[n - 1].game);
}

void restoreStandardKeys(console::Console& con) {
  for (int n = 1; n <= 10; ++n) con.setFunctionKey(n, kFunctionKeys[n - 1].standard);
  con.setKeyLine(true);
}

// Typed letters arrive in upper case from here on, as the game's answers expect.
void capsLockOn(console::Console& con) { con.setCapsLock(true); }

Entry playAgain(Game& g) {
  g.con.printText("  DO YOU WISH TO PLAY AGAIN:", End::None);
  g.s.answerText = g.con.readText();
  g.s.firstLetter = g.s.answerText.substr(0, 1);
  if (g.s.firstLetter == "Y" || g.s.firstLetter == "y") return Entry::StartUp;
  g.con.newLine();
  g.con.line("  ** AVE ATQUE VALE **");
  restoreStandardKeys(g.con);
  return Entry::Exit;
}

}  // namespace engine
