// System clock, random bytes and the seed setting.
#include "host/host.h"

#include <unistd.h>  // before sys/random.h, whose browser version assumes it
#include <sys/random.h>

#include <cstdio>
#include <ctime>

#include "host/calendar.h"

namespace app {

// Answers from the operating system: the time of day in the local zone, the day number from UTC,
// random bytes, and a seed read from text. Each call asks the system afresh and keeps no state.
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

std::uint16_t SystemClock::dayNumber() { return dailySeed(std::time(nullptr)); }

Moment momentNow() {
  const time_t t = std::time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is the offset in force at `t`, summer time included, so both fields describe the
  // same moment.
  return Moment{static_cast<std::int64_t>(t), static_cast<int>(local.tm_gmtoff)};
}

std::string SystemRandomBytes::draw(std::size_t n) {
  constexpr std::size_t kMostPerCall = 256;  // getentropy's limit
  std::string out(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    const std::size_t ask = n - got < kMostPerCall ? n - got : kMostPerCall;
    // 600 bytes take calls of 256, 256 and 88. A failure ends the loop, and the caller gets only
    // the bytes drawn so far, so the result can be shorter than `n`.
    if (getentropy(&out[got], ask) != 0) break;  // retries EINTR itself
    got += ask;
  }
  out.resize(got);
  return out;
}

Result<std::optional<std::uint16_t>> parseSeed(const char* value) {
  if (value == nullptr) return std::optional<std::uint16_t>();
  const std::string v = value;
  const Failure refused = fail("a seed is a whole number from 0 to 65535");
  // Five digits at most keep `n` below 100000, so the sum cannot overflow; "70000" passes here and
  // is refused by the range check, while "00042" is read as 42.
  if (v.empty() || v.size() > 5) return refused;
  unsigned long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return refused;
    n = n * 10 + static_cast<unsigned long>(c - '0');
  }
  if (n > 65535) return refused;
  return std::optional<std::uint16_t>(static_cast<std::uint16_t>(n));
}

}  // namespace app
