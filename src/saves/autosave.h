// The autosave of a game played at a terminal: the game as it stood at its
// latest "COMMAND:" prompt is written atomically to its own save among the
// unfinished games each time the game is about to wait for the player, so
// keys typed ahead (a paste of a thousand commands) are played first and
// cost one save, and a game is never behind by more than the keys typed
// ahead. A failure never stops the game; it is reported once, at exit. A
// game that ends deletes its own files, and the next game of the run (play
// again) is a new one with an id of its own.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/game.h"
#include "host/result.h"
#include "saves/save_game.h"
#include "saves/unfinished_games.h"

namespace app {

class Autosave : public engine::CheckpointSink {
 public:
  // `games` is where saves go, or why there is nowhere; `resumed` holds the
  // game this run continues, if any.
  Autosave(Result<UnfinishedGames> games, std::optional<GameLock> resumed);

  // The prompt to save, and the save of it once the game waits.
  void checkpoint(const engine::Game& g) override;
  void beforeWait() override;
  void gameEnded() override;

  // The game has just ended: its hold, handed over so that its ending can be
  // kept beside it before it goes (LogKeeper), or a fresh game's when it was
  // never saved; a failure when there is nowhere to keep it. gameEnded then
  // leaves it alone.
  Result<GameLock> takeEndedGame();

  // The program is leaving: a prompt not saved yet is saved (unless a stop
  // signal asked the program to leave at once), the game is let go (its save
  // kept) and the lines for stderr come back, each a whole line without its
  // line end: the first failure to save, older games removed, and for a new
  // game the others still waiting.
  std::vector<std::string> finish();

  // The save of the game in play ("" before its first save).
  std::string savePath() const;

 private:
  void failed(const std::string& message);
  void save();

  Result<UnfinishedGames> games_;
  std::optional<GameLock> game_;
  // The latest prompt not saved yet, and the history its keys come from.
  std::optional<SavePoint> unsaved_;
  const console::KeyHistory* history_ = nullptr;
  bool newGame_;             // a new game was played: the others are pointed out at exit
  bool cannotSave_ = false;  // this game found nowhere to save: it stops trying
  std::string failure_;
  std::vector<std::string> notices_;
};

}  // namespace app
