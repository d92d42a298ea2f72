// The plain transcript backend.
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

PlainTerminal::PlainTerminal(int inFd, int outFd) : in_(inFd), out_(outFd), outIsTty_(isatty(outFd)) {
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

void PlainTerminal::write(const std::string& bytes) {
  common::writeAll(out_, bytes);  // when the reader is gone there is nothing more to show
}

// Row text up to column `upTo` (0: the whole row, trailing blanks trimmed).
std::string PlainTerminal::rowText(const Screen& screen, int row, int upTo) {
  int last = upTo > 0 ? upTo : screen.width;
  if (upTo <= 0)
    while (last > 0 && screen.at(row, last).code == ' ') --last;
  std::string out;
  for (int c = 1; c <= last; ++c) appendUtf8(out, pcToUnicode(screen.at(row, c).code));
  return out;
}

void PlainTerminal::present(const Screen& screen) {
  const int row = screen.cursorRow;
  if (row < 1 || row > kRows) return;
  if (row != trackedRow_) {
    trackedRow_ = row;
    emitted_.clear();
  }
  const std::string now = rowText(screen, row, screen.cursorCol - 1);
  if (now.compare(0, emitted_.size(), emitted_) == 0) {
    write(now.substr(emitted_.size()));
    emitted_ = now;
  } else if (outIsTty_) {
    // Backspace on a terminal: step back over what was removed.
    std::size_t common = 0;
    while (common < now.size() && common < emitted_.size() && now[common] == emitted_[common]) ++common;
    while (common > 0 && (static_cast<unsigned char>(now[common]) & 0xC0) == 0x80) --common;
    std::string back;
    std::size_t removed = 0;
    for (std::size_t k = common; k < emitted_.size(); ++k)
      if ((static_cast<unsigned char>(emitted_[k]) & 0xC0) != 0x80) ++removed;
    for (std::size_t k = 0; k < removed; ++k) back += "\b \b";
    write(back + now.substr(common));
    emitted_ = now;
  }
}

// Finish the transcript line of `row`: what was written of it before a read
// is not written again, only the rest.
void PlainTerminal::finishRow(const Screen& screen, int row, bool always) {
  const std::string full = rowText(screen, row, 0);
  if (row == trackedRow_ && !emitted_.empty()) {
    if (full.compare(0, emitted_.size(), emitted_) == 0) {
      write(full.substr(emitted_.size()) + "\n");
    } else if (emitted_.compare(0, full.size(), full) == 0 &&
               emitted_.find_first_not_of(' ', full.size()) == std::string::npos) {
      write("\n");  // only trailing blanks were written past the row's text
    } else {
      write("\n" + full + "\n");
    }
  } else if (always || !full.empty()) {
    write(full + "\n");
  }
  trackedRow_ = -1;
  emitted_.clear();
}

void PlainTerminal::rowLeft(const Screen& screen, int row) {
  if (row < 1 || row > kRows) return;
  finishRow(screen, row, true);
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

// A resumed game's transcript starts with the rows above the cursor as they
// were saved; the cursor's own row follows as usual.
void PlainTerminal::restored(const Screen& screen) {
  for (int row = 1; row < screen.cursorRow && row <= kRows; ++row) write(rowText(screen, row, 0) + "\n");
  trackedRow_ = -1;
  emitted_.clear();
}

void PlainTerminal::close(const Screen& screen) {
  if (closed_) return;
  closed_ = true;
  finishRow(screen, screen.cursorRow, false);
  restoreInput();
}

}  // namespace terminal
