// The plain transcript backend: the transcript's lines written as UTF-8, and
// stdin read byte by byte inside one wait that also wakes for the stop
// signals.
#include "terminal/plain.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/fd_io.h"
#include "terminal/cp437.h"
#include "terminal/signals.h"

namespace terminal {

struct PlainTerminal::Saved {
  termios tio;
};

PlainTerminal::PlainTerminal(int inFd, int outFd)
    : in_(inFd), out_(outFd), outIsTerminal_(isatty(outFd) != 0), transcript_(outIsTerminal_) {
  // On a terminal the console does the echo, so a password never appears,
  // and Ctrl-S is a key like any other instead of freezing the output. Keys
  // typed before the game started (the terminal has echoed them) are kept
  // for it, as curses keeps them.
  if (isatty(in_)) {
    saved_ = new Saved;
    if (tcgetattr(in_, &saved_->tio) == 0) {
      termios game = saved_->tio;
      game.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      game.c_iflag &= ~static_cast<tcflag_t>(IXON);
      game.c_cc[VMIN] = 1;
      game.c_cc[VTIME] = 0;
      tcsetattr(in_, TCSANOW, &game);
      termiosSaved_ = true;
      armCrashRestore(in_, saved_->tio, std::string());
      armSuspend(game);
    }
  }
}

PlainTerminal::~PlainTerminal() {
  restoreInput();
  delete saved_;
}

// The keyboard's modes as they were found. Keys typed ahead are dropped, so
// they do not reach the shell; after a stop signal nothing waits for output
// a stopped terminal may never take.
void PlainTerminal::restoreInput() {
  if (!termiosSaved_) return;
  termiosSaved_ = false;
  tcsetattr(in_, stopRequested() ? TCSANOW : TCSAFLUSH, &saved_->tio);
  disarmCrashRestore();
}

// Write what the transcript has produced. A reader that has gone (a closed
// pipe, a terminal that hung up) ends the game at the next read, as the
// keyboard going away does; so does any other failure to write (a full disk),
// which is said at exit.
void PlainTerminal::writeOut() {
  const std::vector<TranscriptPiece> pieces = transcript_.take();
  if (outputLost_ || pieces.empty()) return;
  std::string bytes;
  for (const TranscriptPiece& piece : pieces) {
    for (int k = 0; k < piece.erase; ++k) bytes += "\b \b";
    for (char c : piece.text) appendUtf8(bytes, pcToUnicode(static_cast<std::uint8_t>(c)));
    if (piece.endsLine) bytes += '\n';
  }
  if (common::writeAll(out_, bytes, stopRequested) != common::WriteOutcome::Failed) return;
  outputLost_ = true;
  if (errno == EIO && outIsTerminal_) hungUp();
  else if (errno != EPIPE) outputFailure_ = std::strerror(errno);
}

void PlainTerminal::present(const Screen& screen) {
  transcript_.atRead(screen);
  writeOut();
}

// One byte of stdin, waited for in ppoll: the stop signals are let through
// only there, so none slips in between looking at the flag and waiting, and
// a non-blocking stdin (EAGAIN) waits like a blocking one. The wait also
// watches the output, so a reader that goes away (`darkzone | head`) ends
// the game at once instead of leaving it to take keys unseen.
Key PlainTerminal::readKey() { return *waitForKey(nullptr); }

std::optional<Key> PlainTerminal::readKeyWithin(int milliseconds) {
  const Deadline deadline = Deadline::in(milliseconds);
  return waitForKey(&deadline);
}

std::optional<Key> PlainTerminal::waitForKey(const Deadline* deadline) {
  if (outputLost_ || (inputEnded_ && !deadline)) return Key::closed();
  const sigset_t wake = waitSignals();
  sigset_t normal;
  sigprocmask(SIG_BLOCK, &wake, &normal);
  std::optional<Key> result = Key::closed();
  for (;;) {
    if (int sig = pendingStopSignal()) {
      exitStatus_ = 128 + sig;
      break;
    }
    if (takeContinued()) {
      // Back from a Ctrl-Z, below whatever the shell printed: the question again.
      transcript_.repeatQuestion();
      writeOut();
    }
    // Once the time is up, one last look at what is waiting.
    timespec left{};
    const bool last = deadline && !deadline->left(left);
    pollfd p[2] = {{inputEnded_ ? -1 : in_, POLLIN, 0}, {watchOutput_ ? out_ : -1, 0, 0}};
    if (ppoll(p, 2, deadline ? &left : nullptr, &normal) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p[1].revents & (POLLERR | POLLHUP)) {
      outputLost_ = true;
      if (outIsTerminal_) hungUp();
      break;
    }
    if (p[1].revents & POLLNVAL) watchOutput_ = false;  // no output at all: nothing to watch
    if (p[0].revents == 0) {
      if (!last) continue;
      result = decoder_.expire();
      break;
    }
    unsigned char b;
    const ssize_t n = ::read(in_, &b, 1);
    if (n == 1) {
      if (auto k = decoder_.feed(b)) {
        result = *k;
        break;
      }
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    // End of input or a read error: the keyboard is gone (a terminal whose
    // modes the game set, hung up). A wait with a deadline waits it out.
    inputEnded_ = true;
    if (termiosSaved_) hungUp();
    if (!deadline) break;
  }
  sigprocmask(SIG_SETMASK, &normal, nullptr);
  return result;
}

// The terminal hung up: the program ends as the kernel's SIGHUP, on its
// way, would end it.
void PlainTerminal::hungUp() {
  if (exitStatus_ == 0) exitStatus_ = hangUpStatus();
}

// Keys are read a byte at a time, so any byte still unread is one typed ahead.
bool PlainTerminal::typedAhead() { return common::canReadNow(in_); }

// A resumed game's transcript starts with the screen as it was saved.
void PlainTerminal::restored(const Screen& screen) { transcript_.note(screen, ScreenChange::cleared()); }

// The last rows go out unless a stop signal came and the output cannot take
// them now (a stopped or full terminal would hold the game up).
void PlainTerminal::close(const Screen& screen) {
  if (closed_) return;
  closed_ = true;
  transcript_.atExit(screen);
  if (!stopRequested() || common::canWriteNow(out_)) writeOut();
  restoreInput();
}

}  // namespace terminal
