// Flag-only handlers for the stop and resize signals, and the crash handler
// that hands the terminal back before the program dies.
#include "terminal/signals.h"

#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace terminal {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gResized = 0;
extern "C" void onStopSignal(int sig) { gStopSignal = sig; }
extern "C" void onResize(int) { gResized = 1; }

// What the crash handler needs, prepared while the program is still sound.
struct CrashRestore {
  volatile std::sig_atomic_t armed = 0;
  int fd = -1;
  termios modes{};
  char reset[512]{};
  std::size_t resetLength = 0;
};
CrashRestore gCrash;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

extern "C" void onCrash(int sig) {
  if (gCrash.armed) {
    gCrash.armed = 0;
    tcsetattr(gCrash.fd, TCSANOW, &gCrash.modes);
    std::size_t done = 0;
    while (done < gCrash.resetLength) {
      const ssize_t n = ::write(gCrash.fd, gCrash.reset + done, gCrash.resetLength - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  // Die of the same signal, so whoever started the game sees the crash.
  std::signal(sig, SIG_DFL);
  raise(sig);
}

void installFlagHandler(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void installStopSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // A signal the game was started with ignored (nohup) stays ignored.
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    installFlagHandler(sig, onStopSignal);
  }
}

int pendingStopSignal() { return gStopSignal; }

void installResizeSignal() { installFlagHandler(SIGWINCH, onResize); }

bool takeResize() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}

sigset_t waitSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH}) sigaddset(&set, sig);
  return set;
}

void armCrashRestore(int fd, const termios& modes, const std::string& reset) {
  gCrash.armed = 0;
  gCrash.fd = fd;
  gCrash.modes = modes;
  gCrash.resetLength = reset.size() < sizeof gCrash.reset ? reset.size() : sizeof gCrash.reset;
  std::memcpy(gCrash.reset, reset.data(), gCrash.resetLength);
  struct sigaction sa {};
  sa.sa_handler = onCrash;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
  gCrash.armed = 1;
}

void disarmCrashRestore() { gCrash.armed = 0; }

}  // namespace terminal
