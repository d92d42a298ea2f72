// Flag-setting handlers for the stop and resize signals with the one-second
// alarm behind them, the Ctrl-Z handler of the plain backend, and the crash
// handler that hands the terminal back before the program dies.
#include "terminal/signals.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "common/fd_io.h"

namespace terminal {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;
// SIGALRM is both a stop signal and the alarm behind the others; one sent by
// another process is told from the alarm by its origin. When SIGALRM was
// ignored at start, only the alarm is acted on.
bool gAlarmIgnored = false;
// A hang-up ends the game as SIGHUP would, unless SIGHUP was ignored at start.
bool gHangUpIgnored = false;

// What the handlers need to hand the terminal back, prepared while the
// program is still sound.
struct Restore {
  volatile std::sig_atomic_t armed = 0;
  volatile std::sig_atomic_t suspendArmed = 0;
  int fd = -1;
  termios modes{};      // as the terminal was found
  termios gameModes{};  // as the plain backend sets them
  char reset[512]{};
  std::size_t resetLength = 0;
};
Restore gRestore;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Every signal whose default action ends the process and that does not
// report a fault of the program itself.
std::vector<int> stopSignals() {
  std::vector<int> all = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                          SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPIPE};
#ifdef SIGPWR
  all.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  all.push_back(SIGSTKFLT);
#endif
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
  return all;
}

void restoreModes() {
  if (gRestore.armed) tcsetattr(gRestore.fd, TCSANOW, &gRestore.modes);
}

extern "C" void onStopSignal(int sig, siginfo_t* info, void*) {
  // A write of the game's own to a pipe nobody reads any more raises SIGPIPE
  // as from the game itself: the write fails and says so, and the game ends
  // from there. Sent by another process, SIGPIPE is a stop signal.
  if (sig == SIGPIPE && (info == nullptr || info->si_code == SI_KERNEL || info->si_pid == getpid())) return;
  const bool alarmFired = sig == SIGALRM && info != nullptr && info->si_code == SI_KERNEL;
  if (gStopSignal != 0) {
    // The game has not ended within a second of the first stop signal.
    if (alarmFired) {
      restoreModes();
      _exit(128 + gStopSignal);
    }
    return;
  }
  if (sig == SIGALRM && gAlarmIgnored) return;
  gStopSignal = sig;
  alarm(1);
}

extern "C" void onResize(int) { gResized = 1; }

extern "C" void onCrash(int sig) {
  if (gRestore.armed) {
    gRestore.armed = 0;
    tcsetattr(gRestore.fd, TCSANOW, &gRestore.modes);
    common::writeAll(gRestore.fd, std::string_view(gRestore.reset, gRestore.resetLength));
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

void installSuspendHandler();

// Ctrl-Z: the shell gets the terminal back as it was while the game is
// stopped, and the game's own modes return with it.
extern "C" void onSuspend(int) {
  const int savedErrno = errno;
  restoreModes();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // the game stops here until it is continued
  installSuspendHandler();
  if (gRestore.armed && gRestore.suspendArmed) tcsetattr(gRestore.fd, TCSANOW, &gRestore.gameModes);
  gContinued = 1;
  errno = savedErrno;
}

void installSuspendHandler() { installFlagHandler(SIGTSTP, onSuspend); }

bool ignoredAtStart(int sig) {
  struct sigaction old {};
  return sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN;
}

}  // namespace

void installStopSignals() {
  struct sigaction sa {};
  sa.sa_sigaction = onStopSignal;
  sa.sa_mask = waitSignals();  // one handler at a time, so the first signal is the one kept
  sa.sa_flags = SA_SIGINFO;    // no SA_RESTART: a blocked call returns at once
  // Each handler goes in with one call that also tells what was there. The
  // signals wait meanwhile, so one that comes for a signal found ignored is
  // dropped when it is ignored again, as if the handler had never been there.
  sigset_t before;
  sigprocmask(SIG_BLOCK, &sa.sa_mask, &before);
  for (int sig : stopSignals()) {
    struct sigaction old {};
    if (sigaction(sig, &sa, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_IGN) continue;
    // A signal the game was started with ignored (nohup) stays ignored; the
    // alarm itself is still needed.
    if (sig == SIGALRM) gAlarmIgnored = true;
    else sigaction(sig, &old, nullptr);
    if (sig == SIGHUP) gHangUpIgnored = true;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // Past a file-size limit a write fails and says so, instead of the
  // program being killed halfway through a save.
  std::signal(SIGXFSZ, SIG_IGN);
}

int pendingStopSignal() { return gStopSignal; }

int hangUpStatus() { return gHangUpIgnored ? 0 : 128 + SIGHUP; }

bool stopRequested() { return gStopSignal != 0; }

void installResizeSignal() { installFlagHandler(SIGWINCH, onResize); }

bool takeResize() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}

sigset_t waitSignals() {
  static const sigset_t set = [] {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : stopSignals()) sigaddset(&s, sig);
    sigaddset(&s, SIGWINCH);
    return s;
  }();
  return set;
}

void armCrashRestore(int fd, const termios& modes, const std::string& reset) {
  gRestore.armed = 0;
  gRestore.fd = fd;
  gRestore.modes = modes;
  gRestore.resetLength = reset.size() < sizeof gRestore.reset ? reset.size() : sizeof gRestore.reset;
  std::memcpy(gRestore.reset, reset.data(), gRestore.resetLength);
  struct sigaction sa {};
  sa.sa_handler = onCrash;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
  gRestore.armed = 1;
}

void armSuspend(const termios& gameModes) {
  if (ignoredAtStart(SIGTSTP)) return;  // started where Ctrl-Z is not meant to stop it
  gRestore.gameModes = gameModes;
  gRestore.suspendArmed = 1;
  installSuspendHandler();
}

bool takeContinued() {
  if (!gContinued) return false;
  gContinued = 0;
  return true;
}

void disarmCrashRestore() {
  gRestore.armed = 0;
  if (gRestore.suspendArmed) {
    gRestore.suspendArmed = 0;
    std::signal(SIGTSTP, SIG_DFL);
  }
}

}  // namespace terminal
