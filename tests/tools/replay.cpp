// Plays a game on the scripted backend and prints the page's view of the
// screen the game is left at, as JSON: the browser test's reference for the
// same seed and keys. Keys come on stdin, one page key name per line
// (" ", "2", "Enter", "F7", "Backspace", ...). Instead of a seed, the time of
// day the game reads from its clock may be given.
//
//   darkzone_replay SEED DOCUMENT_DIR < keys
//   darkzone_replay --clock=HH:MM:SS DOCUMENT_DIR < keys
#include <cstdio>
#include <iostream>
#include <string>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/host.h"
#include "host/instructions.h"
#include "terminal/cp437.h"
#include "terminal/scripted.h"
#include "web/page_frame.h"

namespace {

// A clock that never moves.
class StillClock : public engine::Clock {
 public:
  std::string time = "00:00:00";
  std::string timeOfDay() override { return time; }
  std::uint16_t dayNumber() override { return 0; }
};

std::string jsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

void printFrame(const web::PageFrame& f) {
  auto rows = [&](const char* name, auto cellText) {
    std::cout << '"' << name << "\":[";
    for (int r = 0; r < terminal::kRows; ++r) {
      std::string line;
      for (const web::PageCell& cell : f.cells[r]) line += cellText(cell);
      if (std::string(name) == "text") line.erase(line.find_last_not_of(' ') + 1);
      std::cout << (r ? "," : "") << jsonText(line);
    }
    std::cout << "],\n";
  };
  std::cout << "{";
  rows("text", [](const web::PageCell& c) {
    std::string s;
    terminal::appendUtf8(s, c.ch);
    return s;
  });
  rows("fg", [](const web::PageCell& c) { return std::string(1, "0123456789abcdef"[c.fg]); });
  rows("bg", [](const web::PageCell& c) { return std::string(1, static_cast<char>('0' + c.bg)); });
  rows("blink", [](const web::PageCell& c) { return std::string(1, c.blink ? '1' : '0'); });
  std::cout << "\"cursor\":[" << f.cursorRow << ',' << f.cursorCol << ',' << (f.cursorVisible ? "true" : "false")
            << "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: darkzone_replay SEED|--clock=HH:MM:SS DOCUMENT_DIR < keys\n", stderr);
    return 2;
  }
  StillClock clock;
  const std::string first = argv[1];
  const std::string clockOption = "--clock=";
  const bool fromClock = first.rfind(clockOption, 0) == 0;
  if (fromClock) clock.time = first.substr(clockOption.size());
  const app::Result<std::optional<std::uint16_t>> seed = app::parseSeed(fromClock ? nullptr : argv[1]);
  if (!seed) {
    std::fputs("darkzone_replay: the seed must be a whole number from 0 to 65535\n", stderr);
    return 2;
  }
  terminal::ScriptedTerminal term;
  for (std::string name; std::getline(std::cin, name);) term.push(web::keyFromPage(name));
  console::Console con(term);
  app::DocumentFiles docs({argv[2]});
  app::SystemRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = *seed;
  engine::runGame(game);
  term.close(con.screen());
  printFrame(web::pageFrame(con.screen()));
  return 0;
}
