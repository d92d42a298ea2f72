// A moment on the monotonic clock that a wait for a key ends at, and the
// time left until then in the form ppoll takes.
#pragma once
#include <time.h>

namespace terminal {

class Deadline {
 public:
  // `milliseconds` from now (none or fewer: now).
  static Deadline in(int milliseconds) {
    Deadline d;
    clock_gettime(CLOCK_MONOTONIC, &d.at_);
    const long ms = milliseconds > 0 ? milliseconds : 0;
    d.at_.tv_sec += ms / 1000;
    d.at_.tv_nsec += (ms % 1000) * 1000000L;
    if (d.at_.tv_nsec >= 1000000000L) {
      d.at_.tv_sec += 1;
      d.at_.tv_nsec -= 1000000000L;
    }
    return d;
  }

  // The time left; false (and none left) once the moment has come.
  bool left(timespec& out) const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    out.tv_sec = at_.tv_sec - now.tv_sec;
    out.tv_nsec = at_.tv_nsec - now.tv_nsec;
    if (out.tv_nsec < 0) {
      out.tv_sec -= 1;
      out.tv_nsec += 1000000000L;
    }
    if (out.tv_sec > 0 || (out.tv_sec == 0 && out.tv_nsec > 0)) return true;
    out = timespec{};
    return false;
  }

 private:
  timespec at_{};
};

}  // namespace terminal
