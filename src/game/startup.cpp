// Start-up and shutdown: the title, the heading, the function keys, Caps
// Lock and the seed before every game; the play-again question after it.
#include "game/startup.h"

#include "galaxy/galaxy.h"

#include <string>

namespace engine {
namespace {

using console::End;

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
      boxEdge('\xD5', 31, '\xB8'),
      side + "           DARK-ZONE           " + side,
      side + blank + side,
      side + blank + side,
      side + "         Version 6.40          " + side,
      boxEdge('\xD4', 31, '\xBE'),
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
  while (con.pollKey() != " ") {
  }
}

std::uint16_t clockSeed(std::string_view t) {
  auto code = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0u; };
  auto field = [&](std::size_t i) { return code(i) + 256u * code(i + 1); };
  return static_cast<std::uint16_t>(field(6) + field(3));
}

void seedRandom(Game& g) {
  const std::uint16_t seed = g.dailySeed      ? g.clock.dayNumber()
                             : g.seedOverride ? *g.seedOverride
                                              : clockSeed(g.clock.timeOfDay());
  g.s.rng.seed(seed);
  g.s.seed = seed;
  g.s.dailyGame = g.dailySeed;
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
  if (answersYes(g.con.readText())) return Entry::StartUp;
  g.con.newLine();
  g.con.line("  ** AVE ATQUE VALE **");
  restoreStandardKeys(g.con);
  return Entry::Exit;
}

}  // namespace engine
