// Appending the record of each finished game to the captain's log.
#include "app/log_keeper.h"

#include "app/captains_log.h"
#include "app/log_file.h"

namespace app {

// Every failing step leaves through `failed`, which keeps the first message and drops later ones.
// The engine is told nothing, so play goes on.
void LogKeeper::gameFinished(const engine::Game& g, const engine::Outcome& outcome) {
  auto failed = [&](const std::string& message) {
    if (failure_.empty()) failure_ = "darkzone: " + message;
  };
  // A missing directory is noticed here, when a game ends; a session without a finished game
  // reports nothing.
  if (!dir_) return failed("cannot write the captain's log: " + dir_.error());
  Result<FinishedGame> game = finishedGameOf(outcome, g.con.keyHistory());
  if (!game) return failed("the game was not written to the captain's log: " + game.error());
  // The time and release must be filled in before makeRecord, which takes them from `game`.
  const Moment ended = now_();
  game->endedAt = ended.unixSeconds;
  game->utcOffset = ended.utcOffset;
  game->release = release_;
  const Result<LogRecord> record = makeRecord(*game);
  if (!record) return failed("the game was not written to the captain's log: " + record.error());
  if (Status written = appendToLog(*dir_, *record); !written) failed(written.error());
}

std::vector<std::string> LogKeeper::finish() const {
  if (failure_.empty()) return {};
  return {failure_};
}

}  // namespace app
