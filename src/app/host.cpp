// System clock, random bytes, document files and the seed setting.
#include "app/host.h"

#include "app/document_file.h"

#include <unistd.h>  // before sys/random.h, whose browser version assumes it
#include <sys/random.h>

#include <cstdio>
#include <ctime>

namespace app {

// Gives the game the local time, the day number, the current moment and random bytes from the
// system, and reads seed settings; the functions keep no state between calls.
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

std::string SystemRandomBytes::draw(std::size_t n) {
  constexpr std::size_t kMostPerCall = 256;  // getentropy's limit
  std::string out(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    // For n = 600 the calls ask for 256, 256 and 88 bytes.
    const std::size_t ask = n - got < kMostPerCall ? n - got : kMostPerCall;
    if (getentropy(&out[got], ask) != 0) break;  // retries EINTR itself
    got += ask;
  }
  // After a failed call the string is shorter than `n`, so the caller has to look at its size.
  out.resize(got);
  return out;
}

std::unique_ptr<engine::DocumentReader> DocumentFiles::open() { return openDocument(dirs_); }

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
