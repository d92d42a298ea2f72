// Writing, keeping and deleting the autosave.
#include "app/autosave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/save_game.h"
#include "common/fd_io.h"

namespace app {

// Stores the game in play on disk so that it can be resumed later. A checkpoint encodes the whole
// game and writes it to a temporary file, which is then renamed over the save. The first
// checkpoint of a game also creates the directory and moves another game's save aside; the end of
// a game deletes its save and resets that state for the next one. Errors come back as text, and
// the autosave keeps only the first in failure_.
bool makeDirectories(const std::string& dir) {
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 skips a leading slash: "/a/b" gives "/a", then the whole path once
    // find returns npos, which also ends the loop.
    pos = dir.find('/', pos + 1);
    partial = dir.substr(0, pos);
    if (partial.empty()) continue;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the last component is
  // checked to be a directory.
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> saveDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is ignored and HOME is tried next.
  if (state && state[0] == '/') return std::string(state) + "/darkzone";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/darkzone";
  return std::nullopt;
}

std::optional<std::string> readFile(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOENT ? "there is no saved game" : std::strerror(errno);
    return std::nullopt;
  }
  std::string out;
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // Checked after each chunk, so memory stays within 1048576 bytes plus one buffer.
    if (out.size() > (1u << 20)) {  // far larger than any save
      error = "the file is too large";
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  return out;
}

std::string writeFileAtomically(const std::string& path, const std::string& bytes) {
  // The temporary file sits beside the target because rename cannot cross file systems.
  const std::string tmp = path + ".tmp." + std::to_string(getpid());
  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  if (common::writeAll(fd, bytes) != common::WriteOutcome::Done) {
    const std::string err = std::strerror(errno);
    close(fd);
    unlink(tmp.c_str());
    return err;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (fsync(fd) != 0 || close(fd) != 0) {
    const std::string err = std::strerror(errno);
    unlink(tmp.c_str());
    return err;
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string err = std::strerror(errno);
    unlink(tmp.c_str());
    return err;
  }
  // Flushing the directory makes the rename itself durable; failure here is ignored, as the new
  // file is already in place.
  const std::string dir = path.substr(0, path.rfind('/'));
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return {};
}

Autosave::Autosave(std::string dir, std::string resumedFrom)
    : dir_(std::move(dir)), resumedFrom_(std::move(resumedFrom)) {}

void Autosave::checkpoint(const engine::Game& g) {
  if (firstSave_) {
    firstSave_ = false;
    dirReady_ = makeDirectories(dir_);
    if (!dirReady_) {
      failure_ = "cannot create " + dir_ + ": " + std::strerror(errno);
      return;
    }
    // An unfinished game this one would overwrite is kept as autosave.prev.
    if (resumedFrom_ != path() && exists(path())) {
      if (rename(path().c_str(), prevPath().c_str()) != 0 && failure_.empty())
        failure_ = "cannot keep " + path() + " as " + prevPath() + ": " + std::strerror(errno);
    }
  }
  if (!dirReady_) return;  // reported once at exit; the game goes on
  const std::string err = writeFileAtomically(path(), encodeSave(g));
  if (!err.empty() && failure_.empty()) failure_ = "cannot save the game to " + path() + ": " + err;
}

void Autosave::gameEnded() {
  // A finished game cannot be resumed.
  if (!firstSave_ || resumedFrom_ == path()) unlink(path().c_str());
  if (resumedFrom_ == prevPath()) unlink(prevPath().c_str());
  // The next game's first checkpoint then prepares the directory again.
  firstSave_ = true;
  resumedFrom_.clear();
}

}  // namespace app
