// The program: reads DARKZONE_SEED, picks the terminal backend, hands the
// engine its clock and document, runs the game and leaves the terminal as it
// found it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/host.h"
#include "frame/console.h"
#include "frame/game.h"
#include "terminal/plain.h"
#include "terminal/signals.h"

int main() {
  const app::SeedSetting seed = app::parseSeed(std::getenv("DARKZONE_SEED"));
  if (seed.error) {
    std::fputs("darkzone: DARKZONE_SEED must be a whole number from 0 to 65535\n", stderr);
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  terminal::installStopSignals();

  auto term = std::make_unique<terminal::PlainTerminal>(0, 1);
  console::Console con(*term);
  app::SystemClock clock;
  app::DocumentFiles docs({"", DARKZONE_BUILD_DATA_DIR, DARKZONE_INSTALL_DATA_DIR});
  engine::Game game(con, clock, docs);
  game.seedOverride = seed.seed;
  engine::runGame(game);
  term->close(con.screen());
  return term->exitStatus();
}
