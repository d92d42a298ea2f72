// The program: reads its arguments and DARKZONE_SEED, picks the terminal backend, hands the
// engine its clock and document, runs the game and leaves the terminal as it
// found it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/arguments.h"
#include "app/document_dirs.h"
#include "app/host.h"
#include "frame/console.h"
#include "frame/game.h"
#include "terminal/curses.h"
#include "terminal/plain.h"
#include "terminal/signals.h"

namespace {

// Curses when both ends are a terminal it can drive; otherwise the plain
// transcript (pipes, files, TERM unset or "dumb").
std::unique_ptr<terminal::Terminal> openTerminal() {
  if (isatty(0) && isatty(1))
    if (auto curses = terminal::CursesTerminal::open(0, 1)) return curses;
  return std::make_unique<terminal::PlainTerminal>(0, 1);
}

}  // namespace

int main(int argc, char** argv) {
  const app::Arguments args = app::parseArguments(argc, argv);
  switch (args.action) {
    case app::Arguments::Action::Help:
      std::fputs(app::helpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case app::Arguments::Action::Version:
      std::puts("darkzone " DARKZONE_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case app::Arguments::Action::UsageError:
      std::fprintf(stderr, "%s\n", args.error.c_str());
      return 2;
    case app::Arguments::Action::Play:
      break;
  }
  // Continuing a saved game is not wired to the saves yet: refused, so
  // nobody mistakes a new game for the one they asked back.
  if (args.resume != app::Arguments::Resume::None) {
    std::fputs("darkzone: resuming a saved game is not available yet\n", stderr);
    return 2;
  }

  const app::SeedSetting seed = app::parseSeed(std::getenv("DARKZONE_SEED"));
  if (seed.error) {
    std::fputs("darkzone: DARKZONE_SEED must be a whole number from 0 to 65535\n", stderr);
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  terminal::installStopSignals();

  std::unique_ptr<terminal::Terminal> term = openTerminal();
  console::Console con(*term);
  app::SystemClock clock;
  app::InstalledDocuments docs(DARKZONE_BUILD_DATA_DIR, DARKZONE_DATA_FROM_PROGRAM, DARKZONE_INSTALL_DATA_DIR);
  engine::Game game(con, clock, docs);
  game.seedOverride = seed.seed;
  engine::runGame(game);
  term->close(con.screen());
  return term->exitStatus();
}
