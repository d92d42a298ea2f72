// The game in the browser: the page passes the address's ?seed= value (if
// any) as the only argument, which works as DARKZONE_SEED does natively, or
// "--replay" and the code of a #replay= link, which plays that shared game
// back as darkzone --replay CODE does, saving and logging nothing; the
// clock is the browser's local time, DARKZONE.DOC is built in and read from
// memory, and the game is saved in the browser's storage at every command
// prompt, as the terminal game saves it; each game that ends goes into the
// captain's log the page keeps.
#include <string_view>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/host.h"
#include "host/instructions.h"
#include "web/browser_terminal.h"
#include "web/emscripten_page.h"
#include "web/instructions_document.h"
#include "web/page_log.h"
#include "web/page_replay.h"
#include "web/page_saves.h"

int main(int argc, char** argv) {
  web::EmscriptenPage page;
  app::DocumentInMemory docs(web::instructionsDocument());
  if (argc > 2 && std::string_view(argv[1]) == "--replay") {
    web::replayInPage(page, argv[2], docs, DARKZONE_VERSION);
    return 0;
  }
  const app::Result<std::optional<std::uint16_t>> seed = app::parseSeed(argc > 1 ? argv[1] : nullptr);
  if (!seed) {
    page.failed("The seed in the address (?seed=N) must be a whole number from 0 to 65535.");
    return 2;
  }
  web::BrowserTerminal term(page);
  console::Console con(term);
  app::SystemClock clock;
  app::SystemRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = *seed;
  web::PageSaves saves(page);
  game.checkpoints = &saves;
  web::PageLog log(page, DARKZONE_VERSION);
  game.outcomes = &log;
  engine::runGame(game, web::continueFromPage(page, game));
  term.close(con.screen());
  return 0;
}
