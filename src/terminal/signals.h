// Signals and the terminal. The stop signals (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) and a window resize only set a flag; a backend's blocking read sees
// it, so the game ends (or redraws) from its own loop with the terminal handed
// back properly. A crash cannot wait for that: its handler puts the saved
// terminal modes back and writes a reset string prepared in advance.
#pragma once
#include <csignal>
#include <string>

#include <termios.h>

namespace terminal {

// Install the flag-setting handlers, without SA_RESTART so a blocked read
// returns at once.
void installStopSignals();
// The signal that asked the game to stop, or 0.
int pendingStopSignal();

// The window-size signal, flag only and without SA_RESTART.
void installResizeSignal();
// True once after each resize.
bool takeResize();

// The stop and resize signals, for blocking them around a check-then-wait.
sigset_t waitSignals();

// On SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT (std::terminate ends there):
// restore `modes` on `fd`, write `reset` to it, then die of the signal as
// usual. `reset` is copied now; the handler itself only makes safe calls.
void armCrashRestore(int fd, const termios& modes, const std::string& reset);
// The terminal has been handed back: a crash from now on leaves it alone.
void disarmCrashRestore();

}  // namespace terminal
