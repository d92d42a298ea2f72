// Fuzzes a whole game: the first two bytes are the seed, the rest are typed
// on the keyboard through the same key decoding a pipe gets. The game must end
// when the keys run out, whatever they were. The instructions are the shipped
// document.
#include <cstddef>
#include <cstdint>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "host/instructions.h"
#include "terminal/key_decoder.h"
#include "terminal/scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  terminal::ScriptedTerminal term;
  terminal::KeyDecoder decoder;
  // A few printable keys stand for the keys a pipe cannot send.
  for (std::size_t k = 2; k < size; ++k) {
    switch (data[k]) {
      case 0xF7: term.push(terminal::Key::function(7)); break;
      case 0xF8: term.push(terminal::Key::function(8)); break;
      case 0xF9: term.push(terminal::Key::function(9)); break;
      case 0xFA: term.push(terminal::Key::function(10)); break;
      default:
        if (auto key = decoder.feed(data[k])) term.push(*key);
    }
  }
  console::Console con(term);
  app::FixedClock clock;
  app::DocumentFiles docs({DARKZONE_DATA_DIR});
  app::FixedRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  engine::runGame(game);
  return 0;
}
