// Safe whole-file reads and atomic writes.
#include "app/files.h"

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

// Reads a whole file into memory, and replaces one by writing a temporary file and renaming it
// over the target. Failures carry their reason as text, often taken from errno, so that has to be
// read before another system call changes it. The temporary file must be on the target's file
// system, since rename cannot cross to another.
Failure lastError() { return fail(std::strerror(errno)); }

constexpr const char* kStopped = "a stop signal came before it was written";

}  // namespace

Result<std::string> readFile(const std::string& path, std::size_t limit) {
  // O_NOFOLLOW makes a link in the last part of the path fail with ELOOP. O_NONBLOCK keeps the
  // opening of a pipe from waiting for a writer before fstat can refuse it.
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
    // Counted from the bytes read, so a file that grows meanwhile is held to the limit too;
    // exactly `limit` bytes pass.
    if (out.size() > limit) return fail("it is too large");
  }
}

Status writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& tempStem,
                           bool (*stopRequested)()) {
  auto stopped = [&] { return stopRequested != nullptr && stopRequested(); };
  if (stopped()) return fail(kStopped);
  std::vector<char> temp(tempStem.begin(), tempStem.end());
  for (char c : std::string_view("XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  // mkostemp creates the file with O_EXCL: a name already there (a planted
  // symbolic link included) is never opened, another name is tried.
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return lastError();
  auto abandon = [&](bool stop) {
    // The reason is taken before unlink, which may change errno.
    const Failure why = stop ? fail(kStopped) : lastError();
    ::unlink(temp.data());
    return why;
  };
  const common::WriteOutcome wrote = common::writeAll(fd, bytes, stopRequested);
  if (wrote != common::WriteOutcome::Done || stopped() || fsync(fd) != 0) {
    const Failure why = abandon(wrote == common::WriteOutcome::Stopped || stopped());
    ::close(fd);
    return why;
  }
  // close can report a late write error, so it comes before the rename, while `path` is still the
  // old file.
  if (::close(fd) != 0 || ::rename(temp.data(), path.c_str()) != 0) return abandon(false);
  // The save is in place; only its directory entry's flush is left.
  if (stopped()) return {};
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const common::Descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failure here is not reported, since the new file is already in place.
  if (d.get() >= 0) fsync(d.get());
  return {};
}

Status makeDirectories(const std::string& dir) {
  // For /a/b/c this makes /a, then /a/b, then the whole path when no slash is left.
  for (std::size_t pos = dir.find('/', 1);; pos = dir.find('/', pos + 1)) {
    const std::string partial = dir.substr(0, pos);
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
    if (pos == std::string::npos) break;
  }
  // mkdir gives EEXIST for a plain file too, so the last part is tested to be a directory.
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return lastError();
  if (!S_ISDIR(st.st_mode)) return fail(std::strerror(ENOTDIR));
  return {};
}

}  // namespace app
