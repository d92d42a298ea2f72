// The plain transcript backend: the transcript's lines written as UTF-8, and
// stdin read byte by byte.
#include "terminal/plain.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "common/fd_io.h"
#include "terminal/cp437.h"
#include "terminal/signals.h"

namespace terminal {

struct PlainTerminal::Saved {
  termios tio;
};

PlainTerminal::PlainTerminal(int inFd, int outFd) : in_(inFd), out_(outFd), transcript_(isatty(outFd) != 0) {
  // On a terminal the console does the echo, so a password never appears.
  if (isatty(in_)) {
    saved_ = new Saved;
    if (tcgetattr(in_, &saved_->tio) == 0) {
      termios raw = saved_->tio;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      tcsetattr(in_, TCSAFLUSH, &raw);
      termiosSaved_ = true;
    }
  }
}

PlainTerminal::~PlainTerminal() {
  restoreInput();
  delete saved_;
}

void PlainTerminal::restoreInput() {
  if (termiosSaved_) {
    tcsetattr(in_, TCSAFLUSH, &saved_->tio);
    termiosSaved_ = false;
  }
}

// Write what the transcript has produced.
void PlainTerminal::writeOut() {
  const std::vector<TranscriptPiece> pieces = transcript_.take();
  if (pieces.empty()) return;
  std::string bytes;
  for (const TranscriptPiece& piece : pieces) {
    for (int k = 0; k < piece.erase; ++k) bytes += "\b \b";
    for (char c : piece.text) appendUtf8(bytes, pcToUnicode(static_cast<std::uint8_t>(c)));
    if (piece.endsLine) bytes += '\n';
  }
  common::writeAll(out_, bytes);  // when the reader is gone there is nothing more to show
}

void PlainTerminal::present(const Screen& screen) {
  transcript_.atRead(screen);
  writeOut();
}

Key PlainTerminal::readKey() {
  for (;;) {
    if (int sig = pendingStopSignal()) {
      exitStatus_ = 128 + sig;
      return Key::closed();
    }
    unsigned char b;
    ssize_t n = ::read(in_, &b, 1);
    if (n == 1) {
      if (auto k = decoder_.feed(b)) return *k;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;  // the loop top looks at the signal
    return Key::closed();                   // end of input or a read error
  }
}

// A resumed game's transcript starts with the screen as it was saved.
void PlainTerminal::restored(const Screen& screen) { transcript_.note(screen, ScreenChange::cleared()); }

void PlainTerminal::close(const Screen& screen) {
  if (closed_) return;
  closed_ = true;
  transcript_.atExit(screen);
  writeOut();
  restoreInput();
}

}  // namespace terminal
