// The game in the browser: the page passes the address's ?seed= value (if
// any) as the only argument, which works as DARKZONE_SEED does natively; the
// clock is the browser's local time, and DARKZONE.DOC is bundled into the
// module's file system at its root.
#include <cstdio>

#include "app/host.h"
#include "app/instructions.h"
#include "frame/console.h"
#include "frame/game.h"
#include "terminal/web/browser.h"

int main(int argc, char** argv) {
  const app::Result<std::optional<std::uint16_t>> seed = app::parseSeed(argc > 1 ? argv[1] : nullptr);
  if (!seed) {
    std::fputs("darkzone: the seed in the address (?seed=N) must be a whole number from 0 to 65535\n", stderr);
    return 2;
  }
  terminal::BrowserTerminal term;
  console::Console con(term);
  app::SystemClock clock;
  app::DocumentFiles docs({""});
  app::SystemRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = *seed;
  engine::runGame(game);
  term.close(con.screen());
  return 0;
}
