// The program: reads its arguments and DARKZONE_SEED, picks the terminal backend, hands the
// engine its clock and document, runs the game (or plays a logged or shared one back)
// and leaves the terminal as it found it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/arguments.h"
#include "host/files.h"
#include "host/host.h"
#include "host/instructions.h"
#include "log/log_command.h"
#include "replays/replay.h"
#include "replays/replay_command.h"
#include "replays/share_command.h"
#include "saves/autosave.h"
#include "saves/log_keeper.h"
#include "saves/resume.h"
#include "saves/unfinished_games.h"
#include "terminal/curses.h"
#include "terminal/plain.h"
#include "terminal/signals.h"

namespace {

// A standard descriptor the program was started without (`darkzone 1>&-`)
// is held on /dev/null, opened the wrong way round: a write to it (or a
// read) still fails as on a closed one, and no file the program opens (a
// game's lock, a save) can take its number and receive the transcript.
void holdClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) ::close(held);
  }
}

// Curses when both ends are a terminal it can drive and the player has not
// asked for the transcript (--plain, for screen readers and session logs);
// otherwise the plain transcript (pipes, files, TERM unset or "dumb").
std::unique_ptr<terminal::Terminal> openTerminal(bool plain) {
  if (!plain && isatty(0) && isatty(1))
    if (auto curses = terminal::CursesTerminal::open(0, 1)) return curses;
  return std::make_unique<terminal::PlainTerminal>(0, 1);
}

// DARKZONE.DOC where the installed program finds it; a stop signal ends a
// long read of it at once.
app::InstalledDocuments installedDocuments() {
  return app::InstalledDocuments(DARKZONE_BUILD_DATA_DIR, DARKZONE_DATA_FROM_PROGRAM, DARKZONE_INSTALL_DATA_DIR,
                                 [] { return terminal::pendingStopSignal() != 0; });
}

// --replay N or --replay CODE: the logged or shared game played back, paced
// when someone watches it on a terminal, whatever standard input is. A code
// needs no log, nor a state folder. Nothing is saved or logged.
int replay(const app::Arguments& args) {
  app::InstalledDocuments docs = installedDocuments();
  std::optional<app::GameToReplay> logged;
  std::optional<app::CodeToReplay> shared;
  std::string refused;
  if (!args.replayCode.empty()) {
    app::Result<app::CodeToReplay> found = app::findCodeToReplay(args.replayCode, DARKZONE_VERSION, docs);
    if (found) shared = std::move(*found);
    else refused = found.error();
  } else if (const app::Result<std::string> dir = app::saveDirectory(); !dir) {
    refused = "darkzone: cannot replay: " + dir.error();
  } else {
    app::Result<app::GameToReplay> found = app::findGameToReplay(*dir, args.replayNumber, DARKZONE_VERSION, docs);
    if (found) logged = std::move(*found);
    else refused = found.error();
  }
  if (!refused.empty()) {
    std::fprintf(stderr, "%s\n", refused.c_str());
    return 2;
  }
  for (const std::string& line : logged ? logged->notices : shared->notices) std::fprintf(stderr, "%s\n", line.c_str());
  terminal::installStopSignals();
  std::unique_ptr<terminal::Terminal> term = openTerminal(args.plain);
  const bool paced = isatty(1) != 0;
  const app::ReplayOutcome played =
      logged ? app::playBack(logged->record, *term, docs, paced) : app::playBack(shared->game, *term, docs, paced);
  if (!played.outputFailure.empty()) {
    std::fprintf(stderr, "darkzone: cannot write the replay's transcript: %s\n", played.outputFailure.c_str());
    return played.exitStatus;
  }
  const std::string notice =
      logged ? app::replayEndNotice(args.replayNumber, played.stopped, played.asRecorded)
             : app::replayEndNotice(app::kSharedGameName, played.stopped, played.asRecorded);
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  return played.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardDescriptors();
  const app::Result<app::Arguments> parsed = app::parseArguments(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "%s\n%s\n", parsed.error().c_str(), app::kUsage);
    return 2;
  }
  const app::Arguments& args = *parsed;
  // A listing whose reader goes away (`darkzone --log | head`) ends quietly:
  // its write fails and says so, and nothing more is wanted. (A game and a
  // replay take SIGPIPE with the stop signals.)
  if (args.action != app::Arguments::Action::Play && args.action != app::Arguments::Action::Replay)
    std::signal(SIGPIPE, SIG_IGN);
  switch (args.action) {
    case app::Arguments::Action::Help:
      return app::printListing(app::helpText(), "the usage");
    case app::Arguments::Action::Version:
      return app::printListing("darkzone " DARKZONE_VERSION "\n", "the version");
    case app::Arguments::Action::ListUnfinished: {
      const app::Result<std::string> dir = app::saveDirectory();
      if (!dir) {
        std::fprintf(stderr, "darkzone: cannot list unfinished games: %s\n", dir.error().c_str());
        return 2;
      }
      return app::printListing(app::unfinishedGamesList(app::UnfinishedGames(*dir)), "the list of unfinished games");
    }
    case app::Arguments::Action::ListLog:
      return app::runLogCommand(args.logView);
    case app::Arguments::Action::Replay:
      return replay(args);
    case app::Arguments::Action::Share:
      return app::runShareCommand(args.shareNumber);
    case app::Arguments::Action::Play:
      break;
  }
  // --seed wins over DARKZONE_SEED.
  const app::Result<std::optional<std::uint16_t>> seed =
      args.seed ? app::Result<std::optional<std::uint16_t>>(args.seed) : app::parseSeed(std::getenv("DARKZONE_SEED"));
  if (!seed) {
    std::fputs("darkzone: DARKZONE_SEED must be a whole number from 0 to 65535\n", stderr);
    return 2;
  }
  // Saves and the captain's log belong to games played at a terminal: a game
  // fed from a pipe or a file reads none, writes none and leaves the
  // player's games alone.
  const bool interactive = isatty(0);
  const app::Result<std::string> saveDir = app::saveDirectory();
  const std::optional<app::UnfinishedGames> games =
      saveDir ? std::optional<app::UnfinishedGames>(*saveDir) : std::nullopt;
  // A game to resume is found and checked before the terminal is touched, so
  // a missing, damaged or busy game costs one line on stderr and nothing else.
  std::optional<app::GameToResume> resumed;
  if (args.resume != app::Arguments::Resume::None) {
    if (!interactive) {
      std::fputs("darkzone: --resume needs a terminal: standard input is not one\n", stderr);
      return 2;
    }
    if (!games) {
      std::fprintf(stderr, "darkzone: cannot resume: %s\n", saveDir.error().c_str());
      return 2;
    }
    app::Result<app::GameToResume> found = app::findGameToResume(*games, args.resume, args.resumeNumber);
    if (!found) {
      std::fprintf(stderr, "%s\n", found.error().c_str());
      return 2;
    }
    resumed = std::move(*found);
  } else if (interactive && games) {
    games->tidy();
  }
  terminal::installStopSignals();

  std::unique_ptr<terminal::Terminal> term = openTerminal(args.plain);
  console::Console con(*term);
  app::SystemClock clock;
  app::InstalledDocuments docs = installedDocuments();
  app::SystemRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = *seed;
  game.dailySeed = args.daily;

  // The autosave: the game at its latest command prompt, written when the
  // game waits for the player.
  std::optional<app::Autosave> autosave;
  if (interactive) {
    autosave.emplace(games ? app::Result<app::UnfinishedGames>(*games) : app::fail(saveDir.error()),
                     resumed ? std::optional<app::GameLock>(std::move(resumed->lock)) : std::nullopt);
    game.checkpoints = &*autosave;
  }
  // The captain's log: a record of every game that ends, in step with the
  // removal of its save.
  std::optional<app::LogKeeper> logKeeper;
  if (interactive) {
    logKeeper.emplace(saveDir, DARKZONE_VERSION, app::momentNow, &*autosave);
    game.outcomes = &*logKeeper;
  }
  engine::Entry first = engine::Entry::StartUp;
  if (resumed) {
    (void)app::restoreGame(resumed->bytes, game);  // checked already: it restores
    term->restored(con.screen());
    first = engine::Entry::CommandInput;
  }
  engine::runGame(game, first);
  term->close(con.screen());
  if (const std::string failure = term->outputFailure(); !failure.empty())
    std::fprintf(stderr, "darkzone: cannot write the game's transcript: %s\n", failure.c_str());
  if (autosave)
    for (const std::string& line : autosave->finish()) std::fprintf(stderr, "%s\n", line.c_str());
  if (logKeeper)
    for (const std::string& line : logKeeper->finish()) std::fprintf(stderr, "%s\n", line.c_str());
  return term->exitStatus();
}
