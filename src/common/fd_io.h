// Writing a whole buffer to a file descriptor, the one loop every part of the
// program that writes (the plain transcript, the curses picture, saves, the
// log) goes through: short writes are continued and an interrupted write is
// retried, unless the caller says a stop has been asked for. Reading a file
// goes through one retried read, and a descriptor held by a scope is closed
// when the scope ends.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace common {

// A file descriptor closed when it goes out of scope (-1 holds none).
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// One read of at most `size` bytes, retried when a signal interrupts it
// unless `stopRequested` (may be null) says a stop has been asked for: what
// read(2) returns, with errno telling why when it is negative.
ssize_t readSome(int fd, void* buf, std::size_t size, bool (*stopRequested)() = nullptr);

enum class WriteOutcome {
  Done,     // every byte written
  Failed,   // the write failed (errno tells why) or wrote nothing
  Stopped,  // interrupted, and `stopRequested` said not to go on
};

// `stopRequested` (may be null) is asked after each interrupted or short write.
WriteOutcome writeAll(int fd, std::string_view bytes, bool (*stopRequested)() = nullptr);

// True when `fd` can take some output at once (a stopped or full terminal
// cannot).
bool canWriteNow(int fd);

// True when `fd` has input waiting that a read takes at once.
bool canReadNow(int fd);

}  // namespace common
