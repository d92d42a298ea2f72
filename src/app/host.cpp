// System clock, document files and the seed setting.
#include "app/host.h"

#include <cstdio>
#include <ctime>

namespace app {

std::string SystemClock::timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Seconds rounded to the nearest whole second: 10:14:59.6 reads 10:15:00.
  time_t t = now.tv_sec + (now.tv_nsec >= 500000000L ? 1 : 0);
  tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

namespace {

// Lines of a document: CR LF, LF and CR each end a line; a last line without
// a line end still counts. Lines are cut at a generous length so a document
// without line ends cannot take unbounded memory.
class FileReader : public engine::DocumentReader {
 public:
  explicit FileReader(std::FILE* f) : f_(f) {}
  ~FileReader() override { std::fclose(f_); }
  bool readLine(std::string& line) override {
    constexpr std::size_t kLongest = 64 * 1024;
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f_)) != EOF) {
      any = true;
      if (c == '\n') return true;
      if (c == '\r') {
        int d = std::fgetc(f_);
        if (d != '\n' && d != EOF) std::ungetc(d, f_);
        return true;
      }
      line += static_cast<char>(c);
      if (line.size() >= kLongest) return true;
    }
    return any && !line.empty();
  }

 private:
  std::FILE* f_;
};

}  // namespace

std::unique_ptr<engine::DocumentReader> DocumentFiles::open() {
  for (const std::string& dir : dirs_) {
    const std::string path = dir.empty() ? "DARKZONE.DOC" : dir + "/DARKZONE.DOC";
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) return std::make_unique<FileReader>(f);
  }
  return nullptr;
}

SeedSetting parseSeed(const char* value) {
  SeedSetting out;
  if (value == nullptr) return out;
  std::string v = value;
  if (v.empty() || v.size() > 5) {
    out.error = true;
    return out;
  }
  unsigned long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') {
      out.error = true;
      return out;
    }
    n = n * 10 + static_cast<unsigned long>(c - '0');
  }
  if (n > 65535) {
    out.error = true;
    return out;
  }
  out.seed = static_cast<std::uint16_t>(n);
  return out;
}

}  // namespace app
