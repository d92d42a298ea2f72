// Saving the game in play: its latest prompt, once the game waits for the
// player.
#include "saves/autosave.h"

#include "host/printable.h"
#include "saves/save_game.h"
#include "terminal/signals.h"

namespace app {

Autosave::Autosave(Result<UnfinishedGames> games, std::optional<GameLock> resumed)
    : games_(std::move(games)), game_(std::move(resumed)), newGame_(!game_.has_value()) {}

void Autosave::failed(const std::string& message) {
  if (failure_.empty()) failure_ = "darkzone: " + message;
}

void Autosave::checkpoint(const engine::Game& g) {
  if (!games_ || cannotSave_) return;  // reported once at exit; the game goes on
  unsaved_ = savePointOf(g);
  history_ = &g.con.keyHistory();
}

void Autosave::beforeWait() { save(); }

// The latest prompt goes to disk, unless a stop signal has come: the program
// is leaving, and a slow disk must not hold it up.
void Autosave::save() {
  if (!unsaved_ || terminal::stopRequested()) return;
  const std::string bytes = encodeSave(*unsaved_, *history_);
  unsaved_.reset();
  const bool first = !game_;
  if (first) {
    Result<GameLock> started = games_->startGame();
    if (!started) {
      cannotSave_ = true;
      failed("cannot save the game: " + started.error());
      return;
    }
    game_ = std::move(*started);
    newGame_ = true;
  }
  if (Status saved = games_->save(*game_, bytes); !saved) {
    failed("cannot save the game to " + printable(savePath()) + ": " + saved.error());
    return;
  }
  // A new game's first save: only the latest games are kept.
  if (first)
    for (const std::string& line : games_->prune(*game_)) notices_.push_back("darkzone: " + line);
}

void Autosave::gameEnded() {
  // A finished game cannot be resumed; the next one starts afresh.
  unsaved_.reset();
  if (game_) games_->forget(std::move(*game_));
  game_.reset();
  cannotSave_ = false;
}

Result<GameLock> Autosave::takeEndedGame() {
  unsaved_.reset();
  if (!games_) return fail(games_.error());
  if (!game_) return games_->startGame();
  GameLock held = std::move(*game_);
  game_.reset();
  return held;
}

std::string Autosave::savePath() const { return game_ && games_ ? games_->savePath(game_->id()) : ""; }

std::vector<std::string> Autosave::finish() {
  std::vector<std::string> lines;
  if (!games_) {
    lines.push_back("darkzone: the game was not saved: " + printable(games_.error()));
    return lines;
  }
  save();
  if (!failure_.empty()) lines.push_back(failure_);
  lines.insert(lines.end(), notices_.begin(), notices_.end());
  const std::string own = game_ ? game_->id() : "";
  if (game_) games_->release(std::move(*game_));
  game_.reset();
  if (newGame_) {
    std::size_t others = 0;
    for (const UnfinishedGame& g : games_->list())
      if (g.id != own && g.regular) ++others;
    if (others > 0)
      lines.push_back("darkzone: " + std::to_string(others) + " other unfinished game" + (others == 1 ? " is" : "s are") +
                      " saved; darkzone --resume list shows them");
  }
  return lines;
}

}  // namespace app
