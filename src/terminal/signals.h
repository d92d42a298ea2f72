// Signals and the terminal. Every signal whose default action would end the
// game (hang-up, Ctrl-C, Ctrl-\, kill, the user, timer, resource and
// real-time signals, and a SIGPIPE sent by another process) only sets a
// flag and arms a one-second alarm; a backend's blocking read sees the flag,
// so the game ends from its own loop with the terminal handed back
// properly. When the game cannot get there in
// time (a write blocked by a terminal that has stopped reading), the alarm
// puts the terminal's modes back and ends the program. A crash cannot wait
// either: its handler puts the saved modes back and writes a reset string
// prepared in advance.
#pragma once
#include <csignal>
#include <string>

#include <termios.h>

namespace terminal {

// Install the flag-setting handlers, without SA_RESTART so a blocked read or
// write returns at once. A signal ignored when the game started stays
// ignored; a file-size limit is ignored, so it turns into a failed write.
void installStopSignals();
// The signal that asked the game to stop (the first one), or 0.
int pendingStopSignal();
// The exit status of a game whose terminal hung up (its keyboard gone, the
// kernel's SIGHUP on its way): 128 + SIGHUP, as if that signal had come
// first; 0 when SIGHUP was ignored at start (nohup).
int hangUpStatus();
// The same as a yes or no, for common::writeAll.
bool stopRequested();

// The window-size signal, flag only and without SA_RESTART.
void installResizeSignal();
// True once after each resize.
bool takeResize();

// The stop and resize signals, for blocking them around a check-then-wait.
sigset_t waitSignals();

// The terminal on `fd` has been taken over; `modes` are the ones it was found
// with. On a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// SIGSYS; std::terminate ends in SIGABRT) they are put back and `reset` is
// written, then the program dies of the signal as usual; the stop alarm puts
// them back too. `reset` is copied now; the handlers only make safe calls.
void armCrashRestore(int fd, const termios& modes, const std::string& reset);
// For a backend that sets the keyboard's modes itself: on Ctrl-Z the modes
// armed above are put back before the game stops, and `gameModes` set again
// when it is continued. Where Ctrl-Z was ignored at start it stays ignored.
void armSuspend(const termios& gameModes);
// True once after the game has been continued from a Ctrl-Z (armSuspend).
bool takeContinued();
// The terminal has been handed back: a crash, the alarm or a Ctrl-Z from now
// on leave it alone.
void disarmCrashRestore();

}  // namespace terminal
