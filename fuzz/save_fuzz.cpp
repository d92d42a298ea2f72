// Fuzzes the saved-game loader: any bytes as a save file. A file the loader
// accepts must then play on safely for a few commands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/fixed_host.h"
#include "app/save_game.h"
#include "frame/console.h"
#include "frame/game.h"
#include "terminal/scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  terminal::ScriptedTerminal term;
  console::Console con(term);
  app::FixedClock clock;
  app::NoDocument docs;
  engine::Game game(con, clock, docs);
  if (!app::decodeSave(bytes, game).empty()) return 0;
  for (const char* c : {"1", "2", "15", "98", "99", "14", "5", "13", "0", "3", "1", "4", "5", "4", "2"})
    term.line(c);
  engine::runGame(game, engine::Entry::CommandInput);
  return 0;
}
