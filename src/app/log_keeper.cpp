// Appending the record of each finished game to the captain's log.
#include "app/log_keeper.h"

#include "app/captains_log.h"
#include "app/log_file.h"

namespace app {

// Whichever step fails, the game goes on: a missing directory, a record that cannot be built and a
// failed append each end as a message in failure_, which finish() hands back.
void LogKeeper::gameFinished(const engine::Game& g, const engine::Outcome& outcome) {
  auto failed = [&](const std::string& message) {
    // Later failures are dropped, so the first cause is kept.
    if (failure_.empty()) failure_ = "darkzone: " + message;
  };
  if (!dir_) return failed("cannot write the captain's log: " + dir_.error());
  const Result<LogRecord> record = recordOfEnding(outcome, g.con.keyHistory(), now_(), release_);
  if (!record) return failed("the game was not logged: " + record.error());
  if (Status written = appendToLog(*dir_, *record); !written) failed(written.error());
}

std::vector<std::string> LogKeeper::finish() const {
  if (failure_.empty()) return {};
  return {failure_};
}

}  // namespace app
