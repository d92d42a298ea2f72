// Writing a whole buffer to a file descriptor, the one loop every part of the
// program that writes (the plain transcript, the curses picture, saves, the
// log) goes through: short writes are continued and an interrupted write is
// retried, unless the caller says a stop has been asked for.
#pragma once
#include <cstddef>
#include <string_view>

namespace common {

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
