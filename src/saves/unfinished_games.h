// The player's unfinished games, one save each, in the state directory
// ($XDG_STATE_HOME/darkzone, or ~/.local/state/darkzone). Each game has an id
// that never repeats (random bytes from the operating system) and these
// kinds of files: <id>.lock, held with flock for as long as a program plays
// the game and never renamed; <id>.save, its last save; <id>.tmp.*, a save
// being written; <id>.end, the record of a game that has ended, waiting to
// go into the captain's log. Nothing here ever renames or overwrites another
// game's save: two windows can play two games side by side, and a game that
// ends deletes its own files only.
//
// A game's ending is one ordered step that any later start completes: its
// record is written to <id>.end, then its save goes, then the record goes
// into the log (which refuses a second record of the same id), then <id>.end
// goes. Wherever a kill or a power cut falls, the game is logged once and
// never continued after its ending.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"

namespace app {

// An unfinished game as found in the directory.
struct UnfinishedGame {
  std::string id;          // "" for a save of the old layout (autosave, autosave.prev)
  std::string path;        // its save
  timespec savedAt{};      // when it was last saved
  bool playedElsewhere = false;  // another program holds its lock
  // A regular file: anything else named like a save (a symbolic link, a
  // pipe, a directory) is listed, to be refused by name, but is no game.
  bool regular = true;
};

// When a game was last saved, as the player reads it: "2026-12-24 13:05".
std::string savedWhen(const timespec& at);

// The hold a program has on one game: its id and its lock. Letting it go
// (destroying it, or the program ending however it ends) frees the game.
class GameLock {
 public:
  GameLock(std::string id, int fd) : id_(std::move(id)), fd_(fd) {}
  GameLock(GameLock&& other) noexcept : id_(std::move(other.id_)), fd_(other.fd_) { other.fd_ = -1; }
  GameLock& operator=(GameLock&& other) noexcept;
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;
  ~GameLock();
  const std::string& id() const { return id_; }

 private:
  std::string id_;
  int fd_ = -1;
};

class UnfinishedGames {
 public:
  // The most saves kept: a new game's first save removes older ones.
  static constexpr std::size_t kKept = 10;
  // Far larger than any save, even one with a long history of keys.
  static constexpr std::size_t kLargestSave = 8 << 20;

  explicit UnfinishedGames(std::string dir) : dir_(std::move(dir)) {}
  const std::string& dir() const { return dir_; }
  std::string savePath(const std::string& id) const { return dir_ + "/" + id + ".save"; }

  // Every unfinished game, newest save first; a game that has ended (its
  // record waits beside it) is none. Changes nothing on disk.
  std::vector<UnfinishedGame> list() const;

  // `games` (from list()) without those whose record is in the captain's log
  // already, a save come back after its game was logged (restored from a
  // copy, say): a finished game is never continued. With `remove`, their
  // files go too, unless another program is playing them.
  std::vector<UnfinishedGame> withoutLogged(std::vector<UnfinishedGame> games, bool remove) const;

  // At the start of a game played at a terminal: the endings that games no
  // longer running left halfway are completed, saves of the old layout
  // become games of their own, and the temporary files and locks that games
  // no longer running left behind (a killed game's, a killed trim's of the
  // log) are removed.
  void tidy() const;

  // A new game: the directory made, a fresh id, its lock held.
  Result<GameLock> startGame() const;
  // A saved game, unless another program is playing it.
  Result<GameLock> claim(const UnfinishedGame& game) const;

  Status save(const GameLock& game, std::string_view bytes) const;
  // The game has ended and `recordLine` (its record's line in the captain's
  // log) is to be added to the log: it is kept in <id>.end, then the save
  // and its temporary files go. On failure nothing has changed.
  Status keepEnding(const GameLock& game, std::string_view recordLine) const;
  std::string endingPath(const std::string& id) const { return dir_ + "/" + id + ".end"; }
  // The game has ended: its save, its temporary files, its kept ending and
  // its lock go.
  void forget(GameLock game) const;
  // The program leaves an unfinished game: its save stays, a lock without
  // a save goes.
  void release(GameLock game) const;

  // Removes the games older than the latest kKept that no program is
  // playing, `own` aside; one line for each game removed.
  std::vector<std::string> prune(const GameLock& own) const;

 private:
  std::string lockPath(const std::string& id) const { return dir_ + "/" + id + ".lock"; }
  void removeFiles(const std::string& id, bool withSave) const;
  // Adds the kept ending of a game no program is playing to the log, then
  // lets the game go; false when the log would not take it (held by another
  // program too long, or refused), so the ending waits for another start.
  bool completeEnding(const std::string& id) const;
  // Takes `id`'s lock (its file made when missing), trying again `waits`
  // times 2 ms apart while another program holds it.
  Result<GameLock> lock(const std::string& id, int waits) const;

  std::string dir_;
};

}  // namespace app
