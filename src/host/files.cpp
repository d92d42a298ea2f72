// Safe whole-file reads, atomic writes, the state directory, and listings on
// standard output.
#include "host/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/fd_io.h"

namespace app {
namespace {

// Reads whole files into memory and replaces files through a temporary one. A replacement runs
// begin, any number of writes, then commit; small writes gather in pending_ and reach the
// descriptor through writeNow, and commit flushes, closes and renames. The first failure goes
// through giveUp, which removes the temporary file and leaves its reason in failure_ for later
// calls to return. The remaining functions build directory paths and write text to the standard
// streams.
Failure lastError() { return fail(std::strerror(errno)); }

constexpr const char* kStopped = "a stop signal came before it was written";

}  // namespace

Result<std::string> readFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK keeps the open itself from waiting on a pipe with no writer; the fstat below then
  // turns it away. With O_NOFOLLOW a link as the last name fails with ELOOP.
  const common::Descriptor f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (f.get() < 0) return errno == ELOOP ? fail("it is a symbolic link") : lastError();
  struct stat st {};
  if (fstat(f.get(), &st) != 0) return lastError();
  if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
  std::string out;
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = common::readSome(f.get(), buf, sizeof buf);
    if (n < 0) return lastError();
    if (n == 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
    // Checked after each piece, so a growing or huge file costs at most one buffer beyond `limit`.
    if (out.size() > limit) return fail("it is too large");
  }
}

Result<FileReplacement> FileReplacement::begin(const std::string& path, const std::string& tempStem,
                                               bool (*stopRequested)()) {
  if (stopRequested != nullptr && stopRequested()) return fail(kStopped);
  // mkostemp writes the chosen name over the six X's, so it needs a writable buffer ending in a
  // null.
  std::vector<char> temp(tempStem.begin(), tempStem.end());
  for (char c : std::string_view("XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  // mkostemp creates the file with O_EXCL: a name already there (a planted
  // symbolic link included) is never opened, another name is tried.
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return lastError();
  return FileReplacement(path, temp.data(), fd, stopRequested);
}

// The source gives up both descriptor and name, so its destructor neither closes nor unlinks what
// the new object owns.
FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      fd_(other.fd_),
      stopRequested_(other.stopRequested_),
      pending_(std::move(other.pending_)),
      failure_(std::move(other.failure_)) {
  other.fd_ = -1;
  other.temp_.clear();
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

// The temporary file goes; the reason stays for every later call.
Status FileReplacement::giveUp(bool stopped) {
  // The reason is taken first, because close and unlink may change errno.
  if (failure_.empty()) failure_ = stopped ? kStopped : std::strerror(errno);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  return fail(failure_);
}

Status FileReplacement::writeNow(std::string_view bytes) {
  if (!failure_.empty()) return fail(failure_);
  const common::WriteOutcome wrote = common::writeAll(fd_, bytes, stopRequested_);
  if (wrote != common::WriteOutcome::Done) return giveUp(wrote == common::WriteOutcome::Stopped);
  return {};
}

Status FileReplacement::flushPending() {
  const Status flushed = writeNow(pending_);
  pending_.clear();
  return flushed;
}

Status FileReplacement::write(std::string_view bytes) {
  if (!failure_.empty()) return fail(failure_);
  static constexpr std::size_t kPiece = 64 * 1024;
  // With 60000 bytes pending, 10000 more would pass 65536: the 60000 are written and the 10000
  // become the new pending text. A piece of 65536 or more goes straight out, after the pending
  // bytes so the order holds.
  if (pending_.size() + bytes.size() < kPiece) {
    pending_ += bytes;
    return {};
  }
  if (Status flushed = flushPending(); !flushed) return flushed;
  if (bytes.size() < kPiece) {
    pending_.assign(bytes);
    return {};
  }
  return writeNow(bytes);
}

Status FileReplacement::commit() {
  auto stopped = [&] { return stopRequested_ != nullptr && stopRequested_(); };
  if (Status flushed = flushPending(); !flushed) return flushed;
  if (stopped()) return giveUp(true);
  // Flushed before the rename, so that the new name never stands for contents not yet on disk.
  if (fsync(fd_) != 0) return giveUp(false);
  const int fd = fd_;
  // Forgotten before the close, so that neither giveUp nor the destructor closes the same number
  // again, even when close reports an error.
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temp_.c_str(), path_.c_str()) != 0) return giveUp(false);
  temp_.clear();
  // The file is in place; only its directory entry's flush is left.
  if (stopped()) return {};
  const std::size_t slash = path_.rfind('/');
  // "save" gives ".", "/save" gives "/", and "/a/save" gives "/a".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  const common::Descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.get() >= 0) fsync(d.get());
  return {};
}

Status writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& tempStem,
                           bool (*stopRequested)()) {
  Result<FileReplacement> file = FileReplacement::begin(path, tempStem, stopRequested);
  if (!file) return fail(file.error());
  if (Status wrote = file->write(bytes); !wrote) return wrote;
  return file->commit();
}

Status makeDirectories(const std::string& dir) {
  // For "/a/b" this makes "/a", then "/a/b"; the search starts at 1 to step over the leading
  // slash, and npos makes the last substr the whole path.
  for (std::size_t pos = dir.find('/', 1);; pos = dir.find('/', pos + 1)) {
    const std::string partial = dir.substr(0, pos);
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
    if (pos == std::string::npos) break;
  }
  struct stat st {};
  // EEXIST is also what mkdir says of a plain file, so the end result is checked to be a
  // directory.
  if (stat(dir.c_str(), &st) != 0) return lastError();
  if (!S_ISDIR(st.st_mode)) return fail(std::strerror(ENOTDIR));
  return {};
}

Result<std::string> saveDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative value is passed over as if unset, and HOME is tried next.
  if (state && state[0] == '/') return std::string(state) + "/darkzone";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/darkzone";
  return fail("neither XDG_STATE_HOME nor HOME is set");
}

int printListing(std::string_view text, const std::string& what) {
  if (common::writeAll(1, text) == common::WriteOutcome::Done || errno == EPIPE) return 0;
  printNote("darkzone: cannot write " + what + ": " + std::strerror(errno));
  return 1;
}

void printNote(const std::string& line) { (void)common::writeAll(2, line + "\n"); }

}  // namespace app
