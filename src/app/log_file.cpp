// Reading, appending to and trimming the captain's log.
#include "app/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/files.h"
#include "app/printable.h"
#include "common/fd_io.h"

namespace app {
namespace {

using common::Descriptor;

Failure cannotRead(const std::string& path, const std::string& why) {
  return fail("cannot read the captain's log " + printable(path) + ": " + why);
}
Failure cannotWrite(const std::string& path, const std::string& why) {
  return fail("cannot write the captain's log " + printable(path) + ": " + why);
}

// Anything but a regular file (a directory, a pipe, a device) is refused: it
// could block the game or never end.
Status checkRegular(int fd, const std::string& path) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return cannotRead(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return cannotRead(path, "it is not a regular file");
  return {};
}

bool lock(int fd, int how) {
  while (flock(fd, how) != 0)
    if (errno != EINTR) return false;
  return true;
}

// True when `path` no longer names the file open on `fd`: a trim renamed a
// new log into its place while this process waited for the lock.
bool replaced(int fd, const std::string& path) {
  struct stat open {}, named {};
  if (fstat(fd, &open) != 0 || stat(path.c_str(), &named) != 0) return true;
  return open.st_dev != named.st_dev || open.st_ino != named.st_ino;
}

Result<LogContents> readOpenLog(int fd, const std::string& path) {
  LogContents out;
  out.found = true;
  LogLineReader lines(out);
  static constexpr std::size_t kChunk = 64 * 1024;
  std::string buf(kChunk, '\0');
  char last = '\n';
  for (;;) {
    const ssize_t n = common::readSome(fd, buf.data(), kChunk);
    if (n < 0) return cannotRead(path, std::strerror(errno));
    if (n == 0) break;
    last = buf[static_cast<std::size_t>(n) - 1];
    lines.add(buf.data(), static_cast<std::size_t>(n));
  }
  lines.finish();
  out.endsWithLineBreak = last == '\n';
  return out;
}

}  // namespace

std::string logPath(const std::string& dir) { return dir + "/log"; }

Result<LogContents> readLog(const std::string& path) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return LogContents{};
    return cannotRead(path, std::strerror(errno));
  }
  if (Status ok = checkRegular(fd.get(), path); !ok) return fail(ok.error());
  if (!lock(fd.get(), LOCK_SH)) return cannotRead(path, std::strerror(errno));
  return readOpenLog(fd.get(), path);
}

Status appendToLog(const std::string& dir, const LogRecord& record) {
  const std::string path = logPath(dir);
  if (Status made = makeDirectories(dir); !made)
    return cannotWrite(path, "cannot create " + printable(dir) + ": " + made.error());
  // A trim replaces the file; a process that was waiting for the lock of the
  // old one opens the new one and waits again. Each retry means another game
  // was logged meanwhile, so the loop ends once the others are done; the bound
  // only guards against a file replaced by something that is not a game.
  for (int attempt = 0; attempt < 100000; ++attempt) {
    const Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600));
    if (fd.get() < 0) return cannotWrite(path, std::strerror(errno));
    if (Status ok = checkRegular(fd.get(), path); !ok) return cannotWrite(path, "it is not a regular file");
    if (!lock(fd.get(), LOCK_EX)) return cannotWrite(path, std::strerror(errno));
    if (replaced(fd.get(), path)) continue;
    struct stat st {};
    if (fstat(fd.get(), &st) == 0 && (st.st_mode & 077) != 0) (void)fchmod(fd.get(), 0600);

    Result<LogContents> contents = readOpenLog(fd.get(), path);
    if (!contents) return fail(contents.error());
    std::vector<LogEntry>& entries = contents->entries;
    if (addToLog(entries, record)) {
      if (Status written = writeFileAtomically(path, logText(entries), path + ".tmp."); !written)
        return cannotWrite(path, written.error());
      return {};
    }
    // A record always starts a line of its own, even after a line that a
    // crash cut short.
    std::string text = contents->endsWithLineBreak ? "" : "\n";
    text += formatLine(record);
    text += '\n';
    if (common::writeAll(fd.get(), text) != common::WriteOutcome::Done || fdatasync(fd.get()) != 0)
      return cannotWrite(path, std::strerror(errno));
    return {};
  }
  return cannotWrite(path, "another game keeps replacing it");
}

}  // namespace app
