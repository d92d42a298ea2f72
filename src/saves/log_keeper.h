// The captain's log kept by games played at a terminal: each game that ends
// adds its record, whatever the ending, before the play-again question, as
// one ordered step with the removal of its save (unfinished_games.h): the
// record, with the game's id, is kept beside the game, the save goes, the
// record goes into the log, and what was kept goes. Where the log is held by
// another program for more than a second, or a stop signal comes, the record
// waits beside the game and the next start adds it; the game goes on at once.
// A log that cannot be written never stops the game; the first failure is
// reported once, at exit. Nothing but the record's checked values reaches
// the log, so the password cannot.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "frame/game.h"
#include "host/host.h"
#include "host/result.h"

namespace app {

class Autosave;

class LogKeeper : public engine::OutcomeSink {
 public:
  // `dir` is where the log goes, or why there is nowhere; `release` is the
  // program's; `now` tells when a game ends; `autosave` (may be null) holds
  // the game's save, which goes as the game is logged.
  LogKeeper(Result<std::string> dir, std::string release, std::function<Moment()> now = momentNow,
            Autosave* autosave = nullptr)
      : dir_(std::move(dir)), release_(std::move(release)), now_(std::move(now)), autosave_(autosave) {}

  void gameFinished(const engine::Game& g, const engine::Outcome& outcome) override;

  // The lines for stderr at exit, each without its line end: none, or the
  // first game that could not be logged (and why).
  std::vector<std::string> finish() const;

 private:
  void failed(const std::string& message);

  Result<std::string> dir_;
  std::string release_;
  std::function<Moment()> now_;
  Autosave* autosave_;
  std::string failure_;
};

}  // namespace app
