// The captain's log kept by games played at a terminal: each game that ends
// appends its record, whatever the ending, before the play-again question. A
// log that cannot be written never stops the game; the first failure is
// reported once, at exit. Nothing but the record's checked values reaches
// the log, so the password cannot.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/result.h"
#include "frame/game.h"

namespace app {

class LogKeeper : public engine::OutcomeSink {
 public:
  // `dir` is where the log goes, or why there is nowhere; `release` is the
  // program's; `now` tells when a game ends.
  LogKeeper(Result<std::string> dir, std::string release, std::function<Moment()> now = momentNow)
      : dir_(std::move(dir)), release_(std::move(release)), now_(std::move(now)) {}

  void gameFinished(const engine::Game& g, const engine::Outcome& outcome) override;

  // The lines for stderr at exit, each without its line end: none, or the
  // first failure to log a game.
  std::vector<std::string> finish() const;

 private:
  Result<std::string> dir_;
  std::string release_;
  std::function<Moment()> now_;
  std::string failure_;
};

}  // namespace app
