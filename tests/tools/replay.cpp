// Plays a game on the scripted backend and prints the page's view of the
// screen the game is left at, as JSON: the browser test's reference for the
// same seed and keys. Keys come on stdin, one page key name per line
// (" ", "2", "Enter", "F7", "Backspace", ...). Instead of a seed, the time of
// day the game reads from its clock may be given.
//
//   darkzone_replay SEED DOCUMENT_DIR < keys
//   darkzone_replay --clock=HH:MM:SS DOCUMENT_DIR < keys
//
// Or plays a shared game's code back as --replay CODE does at a terminal, at
// its pace, and prints every wait between its steps: how long it is (in
// milliseconds at the starting pace) and the page's view of the screen shown
// while it lasts, then the last screen and how the replay ended.
//
//   darkzone_replay --code=CODE DOCUMENT_DIR
#include <cstdio>
#include <iostream>
#include <string>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/host.h"
#include "host/instructions.h"
#include "replays/replay.h"
#include "replays/share_code.h"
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

std::string frameJson(const web::PageFrame& f) {
  std::string out = "{";
  auto rows = [&](const char* name, auto cellText) {
    out += '"' + std::string(name) + "\":[";
    for (int r = 0; r < terminal::kRows; ++r) {
      std::string line;
      for (const web::PageCell& cell : f.cells[r]) line += cellText(cell);
      if (std::string(name) == "text") line.erase(line.find_last_not_of(' ') + 1);
      out += (r ? "," : "") + jsonText(line);
    }
    out += "],\n";
  };
  rows("text", [](const web::PageCell& c) {
    std::string s;
    terminal::appendUtf8(s, c.ch);
    return s;
  });
  rows("fg", [](const web::PageCell& c) { return std::string(1, "0123456789abcdef"[c.fg]); });
  rows("bg", [](const web::PageCell& c) { return std::string(1, static_cast<char>('0' + c.bg)); });
  rows("blink", [](const web::PageCell& c) { return std::string(1, c.blink ? '1' : '0'); });
  return out + "\"cursor\":[" + std::to_string(f.cursorRow) + ',' + std::to_string(f.cursorCol) + ',' +
         (f.cursorVisible ? "true" : "false") + "]}";
}

// A viewer who watches a replay to its end: each wait between its steps is
// noted with the screen shown meanwhile, and goes by without a key.
class Viewer : public terminal::Terminal {
 public:
  void present(const terminal::Screen& screen) override { shown_ = web::pageFrame(screen); }
  terminal::Key readKey() override { return terminal::Key::closed(); }
  std::optional<terminal::Key> readKeyWithin(int milliseconds) override {
    waits_ += (waits_.empty() ? "" : ",\n") + std::string("{\"ms\":") + std::to_string(milliseconds) +
              ",\"screen\":" + frameJson(shown_) + "}";
    return std::nullopt;
  }
  std::string waits() const { return "[" + waits_ + "]"; }
  const web::PageFrame& shown() const { return shown_; }

 private:
  web::PageFrame shown_;
  std::string waits_;
};

int replayCode(const std::string& code, const char* documentDir) {
  const app::Result<app::SharedGame> game = app::decodeShareCode(code);
  if (!game) {
    std::fprintf(stderr, "darkzone_replay: the code is refused: %s\n", game.error().c_str());
    return 2;
  }
  Viewer viewer;
  app::DocumentFiles docs({documentDir});
  const app::ReplayOutcome played = app::playBack(*game, viewer, docs, true);
  std::cout << "{\"waits\":" << viewer.waits() << ",\n\"last\":" << frameJson(viewer.shown())
            << ",\"stopped\":" << (played.stopped ? "true" : "false")
            << ",\"asRecorded\":" << (played.asRecorded ? "true" : "false") << "}\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: darkzone_replay SEED|--clock=HH:MM:SS DOCUMENT_DIR < keys\n"
               "       darkzone_replay --code=CODE DOCUMENT_DIR\n",
               stderr);
    return 2;
  }
  const std::string codeOption = "--code=";
  if (std::string(argv[1]).rfind(codeOption, 0) == 0) return replayCode(argv[1] + codeOption.size(), argv[2]);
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
  std::cout << frameJson(web::pageFrame(con.screen())) << "\n";
  return 0;
}
