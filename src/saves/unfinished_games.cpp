// Finding, locking, saving and removing unfinished games.
#include "saves/unfinished_games.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "common/hex.h"
#include "host/files.h"
#include "host/host.h"
#include "host/printable.h"
#include "log/captains_log.h"
#include "log/log_file.h"
#include "terminal/signals.h"

namespace app {
namespace {

constexpr std::size_t kIdLength = 16;  // 64 random bits, as hex
constexpr std::string_view kOldSave = "autosave", kOldPrev = "autosave.prev", kOldTemp = "autosave.tmp.";

bool isGameId(std::string_view s) {
  return s.size() == kIdLength &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What a file of the directory is to the games: the id it belongs to, and
// the part after the id (".save", ".lock", ".end" or ".tmp.<anything>").
struct GameFile {
  std::string id;
  std::string_view kind;
};
std::optional<GameFile> gameFile(std::string_view name) {
  if (name.size() <= kIdLength || !isGameId(name.substr(0, kIdLength))) return std::nullopt;
  const std::string_view kind = name.substr(kIdLength);
  if (kind == ".save" || kind == ".lock" || kind == ".end" || kind.rfind(".tmp.", 0) == 0)
    return GameFile{std::string(name.substr(0, kIdLength)), kind};
  return std::nullopt;
}

// The names in `dir` (none when it cannot be read).
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
  }
  return names;
}

Result<std::string> newGameId() {
  const std::string bytes = SystemRandomBytes().draw(kIdLength / 2);
  if (bytes.size() != kIdLength / 2) return fail(std::string("no random bytes for a game id: ") + std::strerror(errno));
  std::string id;
  for (char b : bytes) common::appendHex(id, static_cast<std::uint8_t>(b));
  return id;
}

bool sameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Rename without ever replacing a file already at `to`.
bool renameFresh(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return !exists(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

// True when another program holds the lock at `path`.
bool lockHeld(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

}  // namespace

std::string savedWhen(const timespec& at) {
  tm local{};
  const time_t t = at.tv_sec;
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
  return buf;
}

GameLock& GameLock::operator=(GameLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    id_ = std::move(other.id_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

GameLock::~GameLock() {
  if (fd_ >= 0) close(fd_);
}

std::vector<UnfinishedGame> UnfinishedGames::list() const {
  std::vector<UnfinishedGame> games;
  const std::vector<std::string> names = namesIn(dir_);
  std::set<std::string> ended;
  for (const std::string& name : names)
    if (const std::optional<GameFile> f = gameFile(name); f && f->kind == ".end") ended.insert(f->id);
  for (const std::string& name : names) {
    UnfinishedGame g;
    if (name != kOldSave && name != kOldPrev) {
      const std::optional<GameFile> f = gameFile(name);
      if (!f || f->kind != ".save" || ended.count(f->id)) continue;
      g.id = f->id;
    }
    g.path = dir_ + "/" + name;
    struct stat st {};
    if (lstat(g.path.c_str(), &st) != 0) continue;
    g.savedAt = st.st_mtim;
    g.regular = S_ISREG(st.st_mode);
    g.playedElsewhere = !g.id.empty() && lockHeld(lockPath(g.id));
    games.push_back(std::move(g));
  }
  std::sort(games.begin(), games.end(), [](const UnfinishedGame& a, const UnfinishedGame& b) {
    if (a.savedAt.tv_sec != b.savedAt.tv_sec) return a.savedAt.tv_sec > b.savedAt.tv_sec;
    if (a.savedAt.tv_nsec != b.savedAt.tv_nsec) return a.savedAt.tv_nsec > b.savedAt.tv_nsec;
    return a.path < b.path;
  });
  return games;
}

void UnfinishedGames::tidy() const {
  // Endings left halfway: each record goes into the log, the game's files go.
  for (const std::string& name : namesIn(dir_)) {
    const std::optional<GameFile> f = gameFile(name);
    if (f && f->kind == ".end" && !completeEnding(f->id)) break;  // the log takes none now: next time
  }
  removeLogLeftovers(dir_);
  // The old layout's saves become games of their own, keeping their times.
  for (std::string_view old : {kOldPrev, kOldSave}) {
    const std::string path = dir_ + "/" + std::string(old);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (const Result<std::string> id = newGameId()) renameFresh(path, savePath(*id));
  }
  // What games no longer running left behind: temporary files, and locks of
  // games killed before they first saved.
  std::set<std::string> leftovers, saved, locks;
  for (const std::string& name : namesIn(dir_)) {
    if (name.rfind(kOldTemp, 0) == 0) {
      unlink((dir_ + "/" + name).c_str());
      continue;
    }
    const std::optional<GameFile> f = gameFile(name);
    if (!f) continue;
    if (f->kind == ".save") saved.insert(f->id);
    else if (f->kind == ".lock") locks.insert(f->id);
    else if (f->kind != ".end") leftovers.insert(f->id);
  }
  for (const std::string& id : locks)
    if (!saved.count(id)) leftovers.insert(id);
  for (const std::string& id : leftovers) {
    Result<GameLock> held = lock(id, 0);
    if (!held) continue;  // still being played
    removeFiles(id, false);
    if (!exists(savePath(id))) unlink(lockPath(id).c_str());
  }
}

Result<GameLock> UnfinishedGames::lock(const std::string& id, int waits) const {
  const std::string path = lockPath(id);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  for (int wait = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; ++wait) {
    if (errno != EWOULDBLOCK || wait == waits) {
      close(fd);
      return fail("it is being played elsewhere");
    }
    usleep(2000);
  }
  if (!sameFile(fd, path)) {  // its game ended while we waited for the lock
    close(fd);
    return fail("it has just ended elsewhere");
  }
  return GameLock(id, fd);
}

Result<GameLock> UnfinishedGames::startGame() const {
  if (Status made = makeDirectories(dir_); !made)
    return fail("cannot create " + printable(dir_) + ": " + made.error());
  for (int attempt = 0; attempt < 8; ++attempt) {
    const Result<std::string> id = newGameId();
    if (!id) return fail(id.error());
    const std::string path = lockPath(*id);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return fail("cannot create " + printable(path) + ": " + std::strerror(errno));
    // A program tidying the directory may have taken the fresh file for a
    // dead game's: then another id.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) return GameLock(*id, fd);
    close(fd);
  }
  return fail("cannot find a free game id in " + printable(dir_));
}

bool UnfinishedGames::completeEnding(const std::string& id) const {
  Result<GameLock> held = lock(id, 0);
  if (!held) return true;  // its program is ending it now
  if (!exists(endingPath(id))) {  // it has just been completed elsewhere
    release(std::move(*held));
    return true;
  }
  Result<std::string> text = readFile(endingPath(id), kMaxLineLength + 1);
  std::string line = text ? *text : std::string();
  if (!line.empty() && line.back() == '\n') line.pop_back();
  const ParsedLine parsed = parseLine(line);
  if (parsed.kind == LineKind::Foreign) {  // a newer release's: it completes it
    release(std::move(*held));
    return true;
  }
  if (parsed.kind == LineKind::Record) {
    const Result<LogAppend> added = appendToLog(dir_, parsed.record);
    if (!added || *added == LogAppend::Deferred) {
      release(std::move(*held));
      return false;
    }
  }
  // In the log now, or damaged past reading: the ended game's files go.
  forget(std::move(*held));
  return true;
}

std::vector<UnfinishedGame> UnfinishedGames::withoutLogged(std::vector<UnfinishedGame> games, bool remove) const {
  std::vector<std::string> ids;
  for (const UnfinishedGame& g : games)
    if (g.regular && !g.id.empty()) ids.push_back(g.id);
  const std::vector<std::string> logged = gamesInLog(dir_, ids);
  if (logged.empty()) return games;
  std::vector<UnfinishedGame> unfinished;
  for (UnfinishedGame& g : games) {
    if (std::find(logged.begin(), logged.end(), g.id) == logged.end()) {
      unfinished.push_back(std::move(g));
    } else if (remove && !g.playedElsewhere) {
      if (Result<GameLock> held = lock(g.id, 0)) forget(std::move(*held));
    }
  }
  return unfinished;
}

Result<GameLock> UnfinishedGames::claim(const UnfinishedGame& game) const {
  struct stat st {};
  const bool found = lstat(game.path.c_str(), &st) == 0;
  // Anything but a regular file is refused before any lock is made for it.
  if (found && !S_ISREG(st.st_mode)) return fail(S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a regular file");
  if (game.id.empty()) return fail(found ? "it could not be taken over from the old layout" : "it is not a regular file");
  // A program only glancing at the lock (a listing) holds it for a moment.
  Result<GameLock> held = lock(game.id, 10);
  if (!held) return held;
  if (!exists(game.path)) {
    unlink(lockPath(game.id).c_str());
    return fail("it has just ended elsewhere");
  }
  return held;
}

Status UnfinishedGames::save(const GameLock& game, std::string_view bytes) const {
  return writeFileAtomically(savePath(game.id()), bytes, dir_ + "/" + game.id() + ".tmp.", terminal::stopRequested);
}

Status UnfinishedGames::keepEnding(const GameLock& game, std::string_view recordLine) const {
  // Written whole even after a stop signal: it is small, and it is what
  // keeps the game from being continued after its ending.
  std::string text(recordLine);
  text += '\n';
  if (Status kept = writeFileAtomically(endingPath(game.id()), text, dir_ + "/" + game.id() + ".tmp."); !kept)
    return kept;
  removeFiles(game.id(), true);
  return {};
}

void UnfinishedGames::removeFiles(const std::string& id, bool withSave) const {
  if (withSave) unlink(savePath(id).c_str());
  for (const std::string& name : namesIn(dir_)) {
    const std::optional<GameFile> f = gameFile(name);
    if (f && f->id == id && f->kind.rfind(".tmp.", 0) == 0) unlink((dir_ + "/" + name).c_str());
  }
}

void UnfinishedGames::forget(GameLock game) const {
  removeFiles(game.id(), true);
  unlink(endingPath(game.id()).c_str());
  unlink(lockPath(game.id()).c_str());
}

void UnfinishedGames::release(GameLock game) const {
  if (!exists(savePath(game.id()))) unlink(lockPath(game.id()).c_str());
}

std::vector<std::string> UnfinishedGames::prune(const GameLock& own) const {
  std::vector<std::string> removed;
  std::vector<UnfinishedGame> games = list();
  games.erase(std::remove_if(games.begin(), games.end(), [](const UnfinishedGame& g) { return !g.regular; }),
              games.end());
  for (std::size_t k = kKept; k < games.size(); ++k) {
    const UnfinishedGame& g = games[k];
    if (g.id.empty() || g.id == own.id() || g.playedElsewhere) continue;
    Result<GameLock> held = lock(g.id, 0);
    if (!held) continue;
    forget(std::move(*held));
    removed.push_back("removed the game saved " + savedWhen(g.savedAt) + ": only the latest ten are kept");
  }
  return removed;
}

}  // namespace app
