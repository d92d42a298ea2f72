// The autosave: each time the game is about to ask for a command, the whole
// game is written atomically to $XDG_STATE_HOME/darkzone/autosave (default
// ~/.local/state/darkzone/autosave). A failure never stops the game; it is
// reported once, at exit. A finished game's save is deleted, and an unfinished
// one that a new game would overwrite is kept as autosave.prev.
#pragma once
#include <optional>
#include <string>

#include "frame/game.h"

namespace app {

// The directory saves live in, or nullopt when neither XDG_STATE_HOME nor
// HOME says where that is.
std::optional<std::string> saveDirectory();

// mkdir -p, each directory it makes private (0700); false when `dir` is not
// a directory afterwards.
bool makeDirectories(const std::string& dir);

// Read a whole file; nullopt with `error` set when it cannot be read.
std::optional<std::string> readFile(const std::string& path, std::string& error);

// Write `bytes` to `path` atomically: a temporary file in the same directory,
// fsync, rename. Returns an error text, empty on success.
std::string writeFileAtomically(const std::string& path, const std::string& bytes);

class Autosave : public engine::CheckpointSink {
 public:
  // `dir` is where the saves go; `resumedFrom` names the file this run's game
  // was resumed from (empty for a new game).
  Autosave(std::string dir, std::string resumedFrom);

  void checkpoint(const engine::Game& g) override;
  void gameEnded() override;

  // The first failure to save, if any (for the one line at exit).
  const std::string& failure() const { return failure_; }
  std::string path() const { return dir_ + "/autosave"; }
  std::string prevPath() const { return dir_ + "/autosave.prev"; }

 private:
  std::string dir_;
  std::string resumedFrom_;
  bool firstSave_ = true;
  bool dirReady_ = false;
  std::string failure_;
};

}  // namespace app
