// The program: reads its arguments and DARKZONE_SEED, picks the terminal backend, hands the
// engine its clock and document, runs the game and leaves the terminal as it
// found it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/arguments.h"
#include "app/autosave.h"
#include "app/resume.h"
#include "app/save_game.h"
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
  const app::Result<app::Arguments> parsed = app::parseArguments(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "%s\n", parsed.error().c_str());
    return 2;
  }
  const app::Arguments& args = *parsed;
  switch (args.action) {
    case app::Arguments::Action::Help:
      std::fputs(app::helpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case app::Arguments::Action::Version:
      std::puts("darkzone " DARKZONE_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case app::Arguments::Action::ListLog:
    case app::Arguments::Action::ListUnfinished:
    case app::Arguments::Action::Replay:
      std::fputs("darkzone: this option is not available yet\n", stderr);
      return 2;
    case app::Arguments::Action::Play:
      break;
  }
  if (args.plain || args.daily || args.resume == app::Arguments::Resume::Numbered) {
    std::fputs("darkzone: this option is not available yet\n", stderr);
    return 2;
  }
  // --seed wins over DARKZONE_SEED.
  app::SeedSetting seed;
  seed.seed = args.seed;
  if (!args.seed) seed = app::parseSeed(std::getenv("DARKZONE_SEED"));
  if (seed.error) {
    std::fputs("darkzone: DARKZONE_SEED must be a whole number from 0 to 65535\n", stderr);
    return 2;
  }
  // A game to resume is found and checked before the terminal is touched, so
  // a missing or damaged save costs one line on stderr and nothing else.
  const std::optional<std::string> saveDir = app::saveDirectory();
  std::optional<app::SavedGame> saved;
  if (args.resume != app::Arguments::Resume::None) {
    if (!saveDir) {
      std::fputs("darkzone: cannot resume: neither XDG_STATE_HOME nor HOME names a directory\n", stderr);
      return 2;
    }
    std::string error;
    saved = app::loadSavedGame(*saveDir, args.resume == app::Arguments::Resume::Previous, error);
    if (!saved) {
      std::fprintf(stderr, "darkzone: %s\n", error.c_str());
      return 2;
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  terminal::installStopSignals();

  std::unique_ptr<terminal::Terminal> term = openTerminal();
  console::Console con(*term);
  app::SystemClock clock;
  app::InstalledDocuments docs(DARKZONE_BUILD_DATA_DIR, DARKZONE_DATA_FROM_PROGRAM, DARKZONE_INSTALL_DATA_DIR);
  app::SystemRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = seed.seed;

  // The autosave: the whole game at every command prompt.
  std::optional<app::Autosave> autosave;
  if (saveDir) {
    autosave.emplace(*saveDir, saved ? saved->path : std::string());
    game.checkpoints = &*autosave;
  }
  engine::Entry first = engine::Entry::StartUp;
  if (saved) {
    app::restoreSave(*app::decodeSave(saved->bytes), game);  // checked already
    term->restored(con.screen());
    first = engine::Entry::CommandInput;
  }
  engine::runGame(game, first);
  term->close(con.screen());
  if (!saveDir)
    std::fputs("darkzone: the game was not saved: neither XDG_STATE_HOME nor HOME names a directory\n", stderr);
  else if (!autosave->failure().empty())
    std::fprintf(stderr, "darkzone: %s\n", autosave->failure().c_str());
  return term->exitStatus();
}
