// The whole-buffer write loop, the retried read and the scoped descriptor.
#include "common/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace common {

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

ssize_t readSome(int fd, void* buf, std::size_t size, bool (*stopRequested)()) {
  for (;;) {
    const ssize_t n = ::read(fd, buf, size);
    if (n >= 0 || errno != EINTR || (stopRequested && stopRequested())) return n;
  }
}

WriteOutcome writeAll(int fd, std::string_view bytes, bool (*stopRequested)()) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) {
      if (stopRequested && stopRequested()) return WriteOutcome::Stopped;
      continue;
    }
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return WriteOutcome::Failed;
    }
    done += static_cast<std::size_t>(n);
    // A write cut short by a signal returns what it wrote, not EINTR.
    if (done < bytes.size() && stopRequested && stopRequested()) return WriteOutcome::Stopped;
  }
  return WriteOutcome::Done;
}

namespace {

bool readyNow(int fd, short events) {
  pollfd p{fd, events, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & events) != 0;
}

}  // namespace

bool canWriteNow(int fd) { return readyNow(fd, POLLOUT); }

bool canReadNow(int fd) { return readyNow(fd, POLLIN); }

}  // namespace common
