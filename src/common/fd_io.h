// Writing a whole buffer to a file descriptor, the one loop every part of the
// program that writes (the plain transcript, the curses picture, saves, the
// log) goes through: short writes are continued, an interrupted write is
// retried unless the caller is told a stop has been asked for.
#pragma once
#include <cstddef>
#include <string_view>

namespace common {

enum class WriteOutcome {
  Done,     // every byte written
  Failed,   // the write failed (errno tells why) or wrote nothing
  Stopped,  // interrupted, and `stopRequested` said not to go on
};

// `stopRequested` (may be null) is asked after each interrupted write.
WriteOutcome writeAll(int fd, std::string_view bytes, bool (*stopRequested)() = nullptr);

}  // namespace common
