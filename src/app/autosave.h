// The autosave of a game played at a terminal: each time the game is about
// to ask for a command, the whole game is written atomically to its own save
// among the unfinished games. A failure never stops the game; it is reported
// once, at exit. A game that ends deletes its own files, and the next game of
// the run (play again) is a new one with an id of its own.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/result.h"
#include "app/unfinished_games.h"
#include "frame/game.h"

namespace app {

class Autosave : public engine::CheckpointSink {
 public:
  // `games` is where saves go, or why there is nowhere; `resumed` holds the
  // game this run continues, if any.
  Autosave(Result<UnfinishedGames> games, std::optional<GameLock> resumed);

  void checkpoint(const engine::Game& g) override;
  void gameEnded() override;

  // The program is leaving: the game is let go (its save kept) and the lines
  // for stderr come back, each a whole line without its line end: the first
  // failure to save, older games removed, and for a new game the others
  // still waiting.
  std::vector<std::string> finish();

  // The save of the game in play ("" before its first save).
  std::string savePath() const;

 private:
  void failed(const std::string& message);

  Result<UnfinishedGames> games_;
  std::optional<GameLock> game_;
  bool newGame_;             // a new game was played: the others are pointed out at exit
  bool cannotSave_ = false;  // this game found nowhere to save: it stops trying
  std::string failure_;
  std::vector<std::string> notices_;
};

}  // namespace app
