// Adding the record of each finished game to the captain's log, in step with
// the removal of the game's save.
#include "saves/log_keeper.h"

#include "host/printable.h"
#include "log/captains_log.h"
#include "log/log_file.h"
#include "saves/autosave.h"
#include "saves/unfinished_games.h"
#include "terminal/signals.h"

namespace app {

void LogKeeper::failed(const std::string& message) {
  if (failure_.empty()) failure_ = "darkzone: " + message;
}

void LogKeeper::gameFinished(const engine::Game& g, const engine::Outcome& outcome) {
  if (!dir_) return failed("cannot write the captain's log: " + dir_.error());
  // The game's hold: the autosave's, or a fresh game's, for the id the
  // record carries and the name its ending is kept under.
  const UnfinishedGames games(*dir_);
  Result<GameLock> game = autosave_ ? autosave_->takeEndedGame() : games.startGame();
  const Result<LogRecord> record =
      recordOfEnding(outcome, g.con.keyHistory(), now_(), release_, game ? game->id() : "");
  if (!record) {
    if (game) games.forget(std::move(*game));
    return failed("the game was not logged: " + record.error());
  }
  const std::string log = printable(logPath(*dir_));
  const bool kept = game && games.keepEnding(*game, formatLine(*record));
  if (!kept) {
    // Nowhere to keep the record beside the game (a full disk, a state
    // directory that cannot be made): the save goes first, so the game can
    // never be continued after its ending, then the record goes to the log.
    if (game) games.forget(std::move(*game));
    const Result<LogAppend> added = appendToLog(*dir_, *record, terminal::stopRequested);
    if (!added) return failed(added.error());
    if (*added == LogAppend::Deferred) failed("the game was not logged: another program held " + log);
    return;
  }
  // After a stop signal the program leaves at once: the next start adds it.
  const Result<LogAppend> added =
      terminal::stopRequested() ? Result<LogAppend>(LogAppend::Deferred) : appendToLog(*dir_, *record, terminal::stopRequested);
  if (added && *added != LogAppend::Deferred) {
    games.forget(std::move(*game));
    return;
  }
  const std::string waits = printable(games.endingPath(game->id()));
  games.release(std::move(*game));
  if (!added) return failed(added.error() + " (kept in " + waits + ")");
  if (terminal::stopRequested()) return failed("the game goes into " + log + " at the next start");
  failed("another program holds " + log + ": the game is logged at the next start");
}

std::vector<std::string> LogKeeper::finish() const {
  if (failure_.empty()) return {};
  return {failure_};
}

}  // namespace app
