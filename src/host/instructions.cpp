// Finding and reading DARKZONE.DOC.
#include "host/instructions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/fd_io.h"

namespace app {

bool DocumentLines::readLine(std::string& line) {
  line.clear();
  bool any = false;
  std::size_t lineBytes = 0;
  for (int c = next(); c >= 0; c = next()) {
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      if (peek() == '\n') next();
      return true;
    }
    if (line.size() < kLongestLine) line += static_cast<char>(c);
    if (++lineBytes == kLineBudget) {
      pos_ = bytes_.size();
      done_ = true;
      break;
    }
  }
  return any;
}

// The next byte, or -1 at the end of the document.
int DocumentLines::next() {
  const int c = peek();
  if (c >= 0) ++pos_;
  return c;
}

int DocumentLines::peek() {
  while (pos_ == bytes_.size()) {
    if (done_ || !refill(bytes_)) {
      done_ = true;
      return -1;
    }
    pos_ = 0;
  }
  return static_cast<unsigned char>(bytes_[pos_]);
}

DocumentFile::DocumentFile(int fd, bool (*stopRequested)()) : fd_(fd), stopRequested_(stopRequested) {}

DocumentFile::~DocumentFile() { ::close(fd_); }

bool DocumentFile::refill(std::string_view& bytes) {
  // The end of the file, a read error, the budget or a stop signal all end
  // the document the same way.
  if (total_ >= kDocumentBudget || (stopRequested_ && stopRequested_())) return false;
  const ssize_t n = common::readSome(fd_, buf_, std::min(sizeof buf_, kDocumentBudget - total_), stopRequested_);
  if (n <= 0) return false;
  bytes = std::string_view(buf_, static_cast<std::size_t>(n));
  total_ += bytes.size();
  return true;
}

bool DocumentBytes::refill(std::string_view& bytes) {
  if (given_) return false;
  given_ = true;
  bytes = whole_;
  return true;
}

std::unique_ptr<engine::DocumentReader> openDocument(const std::vector<std::string>& dirs,
                                                     bool (*stopRequested)()) {
  for (const std::string& dir : dirs) {
    const std::string path = dir.empty() ? "DARKZONE.DOC" : dir + "/DARKZONE.DOC";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      continue;
    }
    return std::make_unique<DocumentFile>(fd, stopRequested);
  }
  return nullptr;
}

namespace {

// The absolute directory `dir` joined with the relative path `rest`, each
// "." dropped and each ".." taking away the name before it, on the names
// alone (as the program's own path is taken: no link is looked at).
std::string joinedPath(std::string_view dir, std::string_view rest) {
  std::vector<std::string_view> names;
  for (std::string_view path : {dir, rest}) {
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      const std::string_view name = path.substr(0, slash);
      path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
      if (name.empty() || name == ".") continue;
      if (name != "..") names.push_back(name);
      else if (!names.empty()) names.pop_back();
    }
  }
  std::string out;
  for (std::string_view name : names) (out += '/') += name;
  return out.empty() ? "/" : out;
}

}  // namespace

std::vector<std::string> documentDirs(const std::string& executable, const std::string& buildDir,
                                      const std::string& fromProgram, const std::string& installDir) {
  std::vector<std::string> dirs{""};
  if (!buildDir.empty()) dirs.push_back(buildDir);
  if (!executable.empty() && executable.front() == '/') {
    dirs.push_back(joinedPath(std::string_view(executable).substr(0, executable.rfind('/')), fromProgram));
  }
  dirs.push_back(installDir);
  std::vector<std::string> unique;
  for (std::string& d : dirs) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    if (std::find(unique.begin(), unique.end(), d) == unique.end()) unique.push_back(d);
  }
  return unique;
}

Result<std::string> executablePath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n < 0) return fail(std::strerror(errno));
  if (n == 0 || static_cast<std::size_t>(n) >= sizeof buf) return fail("the program's path is too long");
  return std::string(buf, static_cast<std::size_t>(n));
}

std::unique_ptr<engine::DocumentReader> InstalledDocuments::open() {
  if (!files_) {
    // Without the program's own path the places beside it are left out.
    const Result<std::string> self = executablePath();
    files_.emplace(documentDirs(self ? *self : "", buildDir_, fromProgram_, installDir_), stopRequested_);
  }
  return files_->open();
}

}  // namespace app
