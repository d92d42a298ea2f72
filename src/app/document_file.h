// The instructions document on disk: found in the first of a list of
// directories that holds it as a regular file, and read line by line as PC
// characters. CR LF, LF and a lone CR each end a line, a last line without a
// line end still counts, and an over-long line keeps only its beginning, so
// any file (binary, without line ends, huge) reads in bounded memory.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "frame/game.h"

namespace app {

class DocumentFile : public engine::DocumentReader {
 public:
  // More than four full screens; the rest of a longer line is passed over.
  static constexpr std::size_t kLongestLine = 8192;

  explicit DocumentFile(int fd) : fd_(fd) {}
  ~DocumentFile() override { ::close(fd_); }
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;

  bool readLine(std::string& line) override {
    line.clear();
    bool any = false;
    for (int c = next(); c >= 0; c = next()) {
      any = true;
      if (c == '\n') return true;
      if (c == '\r') {
        if (peek() == '\n') next();
        return true;
      }
      if (line.size() < kLongestLine) line += static_cast<char>(c);
    }
    return any;
  }

 private:
  // The next byte, or -1 at the end of the file or on a read error.
  int next() {
    const int c = peek();
    if (c >= 0) ++pos_;
    return c;
  }
  int peek() {
    if (pos_ == len_ && !refill()) return -1;
    return buf_[pos_];
  }
  bool refill() {
    if (done_) return false;
    ssize_t n;
    do {
      n = ::read(fd_, buf_, sizeof buf_);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      done_ = true;
      return false;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    return true;
  }

  int fd_;
  unsigned char buf_[64 * 1024];
  std::size_t pos_ = 0, len_ = 0;
  bool done_ = false;
};

// DARKZONE.DOC in the first directory that has it ("" is the current
// directory); nullptr when none has. Anything but a regular file (a
// directory, a pipe, a device) is passed over: it could never be read to an
// end, or would block the game.
inline std::unique_ptr<engine::DocumentReader> openDocument(const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    const std::string path = dir.empty() ? "DARKZONE.DOC" : dir + "/DARKZONE.DOC";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      continue;
    }
    return std::make_unique<DocumentFile>(fd);
  }
  return nullptr;
}

}  // namespace app
