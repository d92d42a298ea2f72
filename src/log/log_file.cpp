// Reading, appending to and trimming the captain's log.
#include "log/log_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <ctime>
#include <new>

#include "common/fd_io.h"
#include "host/files.h"
#include "host/printable.h"

namespace app {
namespace {

using common::Descriptor;

constexpr std::string_view kTempStem = "log.tmp.";

Failure cannotRead(const std::string& path, const std::string& why) {
  return fail("cannot read the captain's log " + printable(path) + ": " + why);
}
Failure cannotWrite(const std::string& path, const std::string& why) {
  return fail("cannot write the captain's log " + printable(path) + ": " + why);
}

// Why the log could not be opened, as the saves say it.
std::string openError() { return errno == ELOOP ? "it is a symbolic link" : std::strerror(errno); }

// Anything but a regular file (a directory, a pipe, a device) is refused: it
// could block the game or never end.
bool isRegular(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool lock(int fd, int how) {
  while (flock(fd, how) != 0)
    if (errno != EINTR) return false;
  return true;
}

enum class Locked { Yes, NotNow, Failed };

extern "C" void onWaitTick(int) {}

// The exclusive lock, waited for until `deadline` in the kernel's queue of
// waiters, so a program that takes the lock again and again cannot keep this
// one out: a timer interrupts the wait every 50 ms to look at the time, and
// a stop signal's own handler cuts it short at once. (Without a timer, the
// lock is tried every few milliseconds instead.)
Locked lockBy(int fd, std::chrono::steady_clock::time_point deadline, bool (*stopRequested)()) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Locked::Yes;
  if (errno != EWOULDBLOCK && errno != EINTR) return Locked::Failed;
  struct sigaction tick {}, before {};
  tick.sa_handler = onWaitTick;
  sigemptyset(&tick.sa_mask);
  sigaction(SIGURG, &tick, &before);
  sigevent ticks{};
  ticks.sigev_notify = SIGEV_SIGNAL;
  ticks.sigev_signo = SIGURG;
  timer_t timer{};
  const bool timed = timer_create(CLOCK_MONOTONIC, &ticks, &timer) == 0;
  if (timed) {
    const itimerspec every{{0, 50 * 1000 * 1000}, {0, 50 * 1000 * 1000}};
    timer_settime(timer, 0, &every, nullptr);
  }
  Locked result = Locked::NotNow;
  for (;;) {
    if ((stopRequested != nullptr && stopRequested()) || std::chrono::steady_clock::now() >= deadline) break;
    if (flock(fd, timed ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) {
      result = Locked::Yes;
      break;
    }
    if (errno != EINTR && errno != EWOULDBLOCK) {
      result = Locked::Failed;
      break;
    }
    if (!timed) {
      const timespec nap{0, 5 * 1000 * 1000};
      nanosleep(&nap, nullptr);
    }
  }
  const int why = errno;
  if (timed) timer_delete(timer);
  sigaction(SIGURG, &before, nullptr);
  errno = why;
  return result;
}

// True when `path` no longer names the file open on `fd`: a trim renamed a
// new log into its place while this process waited for the lock.
bool replaced(int fd, const std::string& path) {
  struct stat open {}, named {};
  if (fstat(fd, &open) != 0 || lstat(path.c_str(), &named) != 0) return true;
  return open.st_dev != named.st_dev || open.st_ino != named.st_ino;
}

// Feeds the whole file on `fd`, from its start, to `visitor`; true when it
// ended with a line break (or was empty).
Result<bool> readLines(int fd, const std::string& path, LineVisitor& visitor) {
  if (lseek(fd, 0, SEEK_SET) != 0) return cannotRead(path, std::strerror(errno));
  LogLineReader lines(visitor);
  static constexpr std::size_t kChunk = 64 * 1024;
  std::string buf(kChunk, '\0');
  for (;;) {
    const ssize_t n = common::readSome(fd, buf.data(), kChunk);
    if (n < 0) return cannotRead(path, std::strerror(errno));
    if (n == 0) break;
    lines.add(buf.data(), static_cast<std::size_t>(n));
  }
  lines.finish();
  return lines.endedWithLineBreak();
}

// What killed trims left: only ever called while holding the log's lock, so
// no temporary file of a trim still running is among them.
void removeTemporaries(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d))
    if (std::string_view(e->d_name).substr(0, kTempStem.size()) == kTempStem)
      unlinkat(dirfd(d), e->d_name, 0);
  closedir(d);
}

// The log written anew: every line as the addition decides, the added game
// last.
Status rewrite(int fd, const std::string& dir, const std::string& path, LogAddition& addition,
               bool (*stopRequested)()) {
  Result<FileReplacement> file = FileReplacement::begin(path, dir + "/" + std::string(kTempStem), stopRequested);
  if (!file) return cannotWrite(path, file.error());
  const Result<bool> read =
      readLines(fd, path, addition.rewrite([&](std::string_view piece) { (void)file->write(piece); }));
  if (!read) return fail(read.error());
  addition.finishRewrite();
  if (Status done = file->commit(); !done) return cannotWrite(path, done.error());
  return {};
}

Result<LogAppend> addRecord(const std::string& dir, const LogRecord& record, bool (*stopRequested)()) {
  const std::string path = logPath(dir);
  if (Status made = makeDirectories(dir); !made)
    return cannotWrite(path, "cannot create " + printable(dir) + ": " + made.error());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLogLockWaitMs);
  // A trim replaces the file; a process that was waiting for the lock of the
  // old one opens the new one and waits again, within the same second.
  for (;;) {
    const Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600));
    if (fd.get() < 0) return cannotWrite(path, openError());
    if (!isRegular(fd.get())) return cannotWrite(path, "it is not a regular file");
    const Locked locked = lockBy(fd.get(), deadline, stopRequested);
    if (locked == Locked::NotNow) return LogAppend::Deferred;
    if (locked == Locked::Failed) return cannotWrite(path, std::strerror(errno));
    if (replaced(fd.get(), path)) {
      if (std::chrono::steady_clock::now() >= deadline) return LogAppend::Deferred;
      continue;
    }
    struct stat st {};
    if (fstat(fd.get(), &st) == 0 && (st.st_mode & 077) != 0) (void)fchmod(fd.get(), 0600);
    removeTemporaries(dir);

    LogAddition addition(record);
    bool endsWithLineBreak = true;
    do {
      const Result<bool> read = readLines(fd.get(), path, addition.survey());
      if (!read) return fail(read.error());
      endsWithLineBreak = *read;
    } while (addition.surveyAgain());
    if (addition.alreadyLogged()) return LogAppend::AlreadyLogged;
    if (addition.rewriteNeeded()) {
      if (Status written = rewrite(fd.get(), dir, path, addition, stopRequested); !written) {
        if (stopRequested != nullptr && stopRequested()) return LogAppend::Deferred;
        return fail(written.error());
      }
      return LogAppend::Added;
    }
    // A record always starts a line of its own, even after a line that a
    // crash cut short.
    const std::string text = (endsWithLineBreak ? "" : "\n") + addition.addedLine();
    if (common::writeAll(fd.get(), text) != common::WriteOutcome::Done || fdatasync(fd.get()) != 0)
      return cannotWrite(path, std::strerror(errno));
    return LogAppend::Added;
  }
}

}  // namespace

std::string logPath(const std::string& dir) { return dir + "/log"; }

Result<LogReading> readLogLines(const std::string& path, LineVisitor& visitor,
                                const std::function<bool()>& readAgain) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (fd.get() < 0) {
    if (errno == ENOENT) return LogReading{};
    return cannotRead(path, openError());
  }
  if (!isRegular(fd.get())) return cannotRead(path, "it is not a regular file");
  if (!lock(fd.get(), LOCK_SH)) return cannotRead(path, std::strerror(errno));
  LogReading reading{true, true};
  do {
    const Result<bool> read = readLines(fd.get(), path, visitor);
    if (!read) return fail(read.error());
    reading.endsWithLineBreak = *read;
  } while (readAgain && readAgain());
  return reading;
}

Result<LogContents> readLog(const std::string& path, Keys keys) {
  LogContents out;
  LogContentsReader reader(out, keys);
  const Result<LogReading> read = readLogLines(path, reader);
  if (!read) return fail(read.error());
  if (!read->found) return LogContents{};
  out.endsWithLineBreak = read->endsWithLineBreak;
  return out;
}

Result<LogAppend> appendToLog(const std::string& dir, const LogRecord& record, bool (*stopRequested)()) {
  // A few records at a time are all a reading or a trim holds, but a record
  // with a long replay takes room: where the program cannot have it (a small
  // address-space limit), the game is not logged now, said in one line, and
  // its ending waits beside it for a later start; the new log being written,
  // if any, goes as the trim unwinds.
  try {
    return addRecord(dir, record, stopRequested);
  } catch (const std::bad_alloc&) {
    return cannotWrite(logPath(dir), "not enough memory");
  }
}

std::vector<std::string> gamesInLog(const std::string& dir, const std::vector<std::string>& ids) {
  LoggedGames finder(ids);
  const std::string path = logPath(dir);
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (ids.empty() || fd.get() < 0 || !isRegular(fd.get()) || flock(fd.get(), LOCK_SH | LOCK_NB) != 0) return {};
  if (!readLines(fd.get(), path, finder)) return {};
  return std::move(finder.found);
}

void removeLogLeftovers(const std::string& dir) {
  const std::string path = logPath(dir);
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (fd.get() < 0 || !isRegular(fd.get())) return;
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || replaced(fd.get(), path)) return;
  removeTemporaries(dir);
}

}  // namespace app
