// The curses backend. Keys are read as raw bytes and decoded by the same
// KeyDecoder as the plain backend, inside one blocking wait that also wakes
// for the stop signals and window resizes; curses itself only draws.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "terminal/curses.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/fd_io.h"
#include "terminal/cp437.h"
#include "terminal/signals.h"

namespace terminal {
namespace {

// PC colours 0-7 are black, blue, green, cyan, red, magenta, brown, grey;
// curses numbers them black, red, green, yellow, blue, magenta, cyan, white.
constexpr short kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kNeedCols = 80;
constexpr int kNeedRows = 24;

bool usable(const char* s) { return s != nullptr && s != reinterpret_cast<const char*>(-1); }

// Terminfo strings may carry padding marks ("$<5>") that only tputs acts on;
// the crash reset string is written raw, so they are dropped.
std::string withoutPadding(const char* s) {
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string terminfoString(const char* name) {
  char* s = tigetstr(name);
  return usable(s) ? withoutPadding(s) : std::string();
}

bool utf8Locale() {
  const char* cs = nl_langinfo(CODESET);
  return cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// Without a UTF-8 locale the box lines are drawn in ASCII; other characters
// beyond ASCII become "?".
char asciiFor(char32_t u) {
  if (u < 0x80) return static_cast<char>(u);
  if (u == 0x2550 || u == 0x2500) return u == 0x2550 ? '=' : '-';
  if (u == 0x2502 || u == 0x2551) return '|';
  if (u >= 0x2500 && u <= 0x257F) return '+';
  if (u == 0x00A0) return ' ';
  return '?';
}

void appendDrawn(std::string& out, std::uint8_t code, bool wide) {
  const char32_t u = pcToUnicode(code);
  if (wide) appendUtf8(out, u);
  else out += asciiFor(u);
}

// The 40-column title stands at terminal columns 21-60: the terminal
// columns left of a screen's first column.
int columnOffset(const Screen& screen) { return screen.width == 40 ? 20 : 0; }

// NO_COLOR set and not empty: the player asks for no colours at all.
bool noColorWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// A typed Ctrl-S must not freeze the game's output (many players do not know
// Ctrl-Q), so flow control is off while the game runs. It goes into curses'
// program mode, which curses sets again when the game is continued after a
// Ctrl-Z; Ctrl-C and the other signal keys stay.
void flowControlOff(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0 || !(modes.c_iflag & IXON)) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  tcsetattr(fd, TCSANOW, &modes);
  def_prog_mode();
}

}  // namespace

struct CursesTerminal::Session {
  SCREEN* screen = nullptr;
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  termios saved{};
  bool savedOk = false;

  ~Session() {
    if (screen) delscreen(screen);
    if (in) std::fclose(in);
    if (out) std::fclose(out);
  }
};

std::string CursesTerminal::sizeNotice(int cols, int rows) {
  return "needs 80 x 24, now " + std::to_string(cols) + " x " + std::to_string(rows) + "; keys are ignored until then";
}

CursesTerminal::CursesTerminal(int inFd, int outFd) : in_(inFd), out_(outFd) {}

std::unique_ptr<CursesTerminal> CursesTerminal::open(int inFd, int outFd) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0' || std::strcmp(type, "dumb") == 0) return nullptr;

  // Only the character set is taken from the environment: curses needs it
  // to draw the box lines. Numbers are the game's own format everywhere, and
  // messages read as they do through a pipe, so nothing else is loaded.
  // Where no UTF-8 locale exists the boxes are drawn in ASCII, which the C
  // character set covers, so no converter for another character set is ever
  // loaded (the portable program could not load one built for another C
  // library).
  std::setlocale(LC_CTYPE, "");
  if (!utf8Locale() && std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C");

  std::unique_ptr<CursesTerminal> t(new CursesTerminal(inFd, outFd));
  t->wide_ = utf8Locale();
  auto session = std::make_unique<Session>();
  session->savedOk = tcgetattr(outFd, &session->saved) == 0;
  const int inCopy = dup(inFd), outCopy = dup(outFd);
  session->in = inCopy >= 0 ? fdopen(inCopy, "r") : nullptr;
  session->out = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
  if (!session->in || !session->out) {
    if (!session->in && inCopy >= 0) ::close(inCopy);
    if (!session->out && outCopy >= 0) ::close(outCopy);
    return nullptr;
  }

  // Curses leaves the window-size signal alone when it is already handled,
  // so resizes reach our own wait.
  installResizeSignal();
  // The window's real size, never stale LINES/COLUMNS nor the terminal
  // database's default (the Linux console has none). The settings live in a
  // screen of their own until newterm takes it over; held here, it can be
  // freed when newterm fails.
  SCREEN* settings = new_prescr();
  if (settings == nullptr) return nullptr;
  use_env_sp(settings, FALSE);
  use_tioctl_sp(settings, TRUE);
  // The terminal database is read once, here: an unknown type fails newterm.
  session->screen = newterm_sp(settings, type, session->out, session->in);
  if (session->screen == nullptr) {
    delscreen(settings);
    return nullptr;
  }
  set_term(session->screen);
  // A known type that cannot place the cursor cannot show the game's
  // screens: the plain transcript takes over. So far curses has only changed
  // the modes (its start-up strings are still in its buffer, and such a type
  // has none), so the saved ones go back before the screen is dropped.
  if (!usable(tigetstr("cup"))) {
    if (session->savedOk) tcsetattr(outFd, TCSANOW, &session->saved);
    return nullptr;
  }
  // Until it has been through one endwin, curses writes every cursor
  // movement to the terminal on its own (dozens of writes for the title);
  // after one, each picture goes out in a single write, and the first one
  // takes the terminal over again (hideCursor does that just before it,
  // with a blank screen). The endwin comes before the
  // modes and the colours are set up; the keypad waits for the first
  // picture (keypadOn).
  endwin();

  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // draw every picture whole, even while keys are waiting
  flowControlOff(outFd);
  if (has_colors() && !noColorWanted()) {
    start_color();
    t->colors_ = true;
    t->colors16_ = COLORS >= 16;
    // Our own black background, whatever the terminal's default is. Grey on
    // black is colour pair 0, the one curses clears the screen with: a cell
    // it has cleared is then the same as a grey blank of ours, and a first
    // picture or a redraw sends only the cells that are not blank. Curses
    // paints pair 0 as grey on black only once it knows which pair the
    // terminal shows now, which changing pair 0 has made it forget: it is
    // told pair 0, with nothing sent (the first picture clears the screen in
    // pair 0 anyway).
    if (assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK) {
      t->pairs_[COLOR_WHITE][COLOR_BLACK] = -1;
      vid_puts(A_NORMAL, 0, nullptr, [](int) { return 0; });
    }
    bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(t->pairFor(COLOR_WHITE, COLOR_BLACK)));
  }
  t->altScreen_ = usable(tigetstr("smcup"));

  const std::string reset = terminfoString("sgr0") + terminfoString("cnorm") +
                            terminfoString("rmkx") + terminfoString("rmcup");
  if (session->savedOk) armCrashRestore(outFd, session->saved, reset);
  t->session_ = std::move(session);
  t->followResize();
  return t;
}

CursesTerminal::~CursesTerminal() {
  if (!ended_) endSession(nullptr);  // the screen may be gone by now
}

bool CursesTerminal::fitsGame() const { return COLS >= kNeedCols && LINES >= kNeedRows; }

int CursesTerminal::pairFor(int fg, int bg) {
  short& p = pairs_[fg & 15][bg & 7];
  if (p < 0) return 0;  // colour pair 0
  if (p == 0 && nextPair_ < COLOR_PAIRS && nextPair_ < 32767) {
    init_pair(static_cast<short>(nextPair_), static_cast<short>(fg), static_cast<short>(bg));
    p = static_cast<short>(nextPair_++);
  }
  return p;
}

// The cells of `row` from `first` to `last` (virtual columns), drawn in one
// call that leaves the cursor where it is, so the bottom-right cell is
// drawn like any other.
void CursesTerminal::drawCells(const Screen& screen, int row, int first, int last, int offset) {
  cchar_t wide[kCols];
  chtype narrow[kCols];
  const int n = last - first + 1;
  for (int k = 0; k < n; ++k) {
    const Cell& cell = screen.at(row, first + k);
    if (k > 0 && cell == screen.at(row, first + k - 1)) {  // a run of one cell, as blanks mostly are
      if (wide_) wide[k] = wide[k - 1];
      else narrow[k] = narrow[k - 1];
      continue;
    }
    const int fg = cell.fg & 15;
    const bool bright = fg >= 8;
    attr_t attr = A_NORMAL;
    short pair = 0;
    if (colors_) {
      const int cf = kPcToCurses[fg & 7] + (bright && colors16_ ? 8 : 0);
      pair = static_cast<short>(pairFor(cf, kPcToCurses[cell.bg & 7]));
    }
    if (bright && !colors16_) attr |= A_BOLD;  // 8 colours or none: bright is bold
    if (cell.blink) attr |= A_BLINK;
    const char32_t u = pcToUnicode(cell.code);
    if (wide_) {
      const wchar_t text[2] = {static_cast<wchar_t>(u), L'\0'};
      setcchar(&wide[k], text, attr, pair, nullptr);
    } else {
      narrow[k] = static_cast<chtype>(static_cast<unsigned char>(asciiFor(u))) | attr | COLOR_PAIR(pair);
    }
  }
  if (wide_) mvadd_wchnstr(row - 1, first - 1 + offset, wide, n);
  else mvaddchnstr(row - 1, first - 1 + offset, narrow, n);
}

// Keys already read and not yet handed out are answered first: a picture
// that the next of them replaces at once is never drawn, so typed-ahead or
// pasted commands do not each repaint the terminal. The picture the game
// waits at is always drawn whole, since the queue is empty by then.
void CursesTerminal::present(const Screen& screen) {
  last_ = &screen;
  if (queuedNext_ < queued_.size()) return;
  draw(screen);
}

void CursesTerminal::draw(const Screen& screen) {
  last_ = &screen;
  if (ended_ || !fitsGame()) return;
  const int offset = columnOffset(screen);
  if (screen.width != shown_.width) fullRedraw_ = true;
  if (fullRedraw_) erase();
  // A cursor to hide goes before the picture and one to show after it, so
  // it is never seen on a picture without one, nor anywhere but where the
  // game put it.
  if (!screen.cursorVisible) hideCursor();
  // After an erase every cell is a grey blank on black: only the others are
  // drawn, and each run of cells to draw goes in with one call.
  static constexpr Cell kErased{' ', 7, 0, false};
  const int rows = LINES < kRows ? LINES : kRows;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= screen.width; ++c) {
      auto changed = [&](int col) { return !(screen.at(r, col) == (fullRedraw_ ? kErased : shown_.at(r, col))); };
      if (!changed(c)) continue;
      const int first = c;
      while (c < screen.width && changed(c + 1)) ++c;
      drawCells(screen, r, first, c, offset);
    }
  shown_ = screen;
  fullRedraw_ = false;

  int col = screen.cursorCol < 1 ? 1 : (screen.cursorCol > screen.width ? screen.width : screen.cursorCol);
  int row = screen.cursorRow < 1 ? 1 : (screen.cursorRow > rows ? rows : screen.cursorRow);
  move(row - 1, col - 1 + offset);
  refresh();
  if (screen.cursorVisible && cursorShown_ != 1) {
    curs_set(1);
    cursorShown_ = 1;
  }
  keypadOn();
}

// The cursor hidden at once. The first time, curses first takes the
// terminal over (its own screen, cleared, nothing drawn yet): hidden before
// that switch, the cursor would stay hidden on the player's own screen in
// terminals that keep it with the screen, once the game hands it back.
// From then on curses sends the cursor's state itself whenever it takes the
// terminal over again (after Ctrl-Z).
void CursesTerminal::hideCursor() {
  if (cursorShown_ == 0) return;
  if (!takenOver_) refresh();
  takenOver_ = true;
  curs_set(0);
  cursorShown_ = 0;
}

// The keypad sends its keys as curses asks it to from the first picture on,
// and before any key is read: curses' own set-up of the keypad costs a
// fifth of the first picture, and the player does not wait for it.
void CursesTerminal::keypadOn() {
  if (keypadOn_) return;
  keypad(stdscr, TRUE);
  keypadOn_ = true;
}

// The window changed size: take the new size, then redraw the whole picture,
// or show the notice while the game does not fit.
void CursesTerminal::followResize() {
  winsize ws{};
  if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
  fullRedraw_ = true;
  clearok(curscr, TRUE);
  if (fitsGame()) {
    if (last_) draw(*last_);
    return;
  }
  erase();
  hideCursor();
  // Broken between words in a window narrower than the notice, so that the
  // player there still reads that the keys are ignored.
  const std::string notice = sizeNotice(COLS, LINES);
  std::string_view rest = notice;
  for (int row = 0; row < LINES && !rest.empty(); ++row) {
    std::size_t cut = rest.size();
    if (cut > static_cast<std::size_t>(COLS)) {
      cut = rest.rfind(' ', static_cast<std::size_t>(COLS));
      if (cut == std::string_view::npos || cut == 0) cut = static_cast<std::size_t>(COLS);
    }
    mvaddnstr(row, 0, rest.data(), static_cast<int>(cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  refresh();
}

Key CursesTerminal::readKey() { return *waitForKey(nullptr); }

std::optional<Key> CursesTerminal::readKeyWithin(int milliseconds) {
  const Deadline deadline = Deadline::in(milliseconds);
  return waitForKey(&deadline);
}

std::optional<Key> CursesTerminal::waitForKey(const Deadline* deadline) {
  keypadOn();
  // A stop signal wins over keys already read, however many were pasted.
  if (int sig = pendingStopSignal()) {
    exitStatus_ = 128 + sig;
    return Key::closed();
  }
  if (queuedNext_ < queued_.size()) return queued_[queuedNext_++];
  if (inputEnded_ && !deadline) return Key::closed();
  queued_.clear();
  queuedNext_ = 0;

  // The signals stay blocked except inside ppoll, so none can slip in
  // between looking at the flags and starting to wait.
  const sigset_t wake = waitSignals();
  sigset_t normal;
  sigprocmask(SIG_BLOCK, &wake, &normal);
  std::optional<Key> result = Key::closed();
  // The end of input ends a plain read; a wait with a deadline waits it out.
  // The keyboard is a terminal: its input ends when it hangs up, and the
  // program ends as the kernel's SIGHUP, on its way, would end it.
  auto inputGone = [&] {
    inputEnded_ = true;
    if (exitStatus_ == 0) exitStatus_ = hangUpStatus();
    return deadline == nullptr;
  };
  for (;;) {
    if (int sig = pendingStopSignal()) {
      exitStatus_ = 128 + sig;
      break;
    }
    if (takeResize()) {
      followResize();
      continue;
    }
    // Once the time is up, one last look at what is waiting.
    timespec left{};
    const bool last = deadline && !deadline->left(left);
    pollfd p{inputEnded_ ? -1 : in_, POLLIN, 0};
    const int n = ppoll(&p, 1, deadline ? &left : nullptr, &normal);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p.revents & POLLIN) {
      unsigned char buf[256];
      const ssize_t got = ::read(in_, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {  // end of input: the keyboard is gone
        if (inputGone()) break;
        continue;
      }
      // While the notice stands the player cannot see what a key would do:
      // the keys typed meanwhile are dropped, never carried out blind.
      if (!fitsGame()) continue;
      for (ssize_t k = 0; k < got; ++k)
        if (auto key = decoder_.feed(buf[k])) queued_.push_back(*key);
      if (!queued_.empty()) {
        result = queued_[queuedNext_++];
        break;
      }
      continue;
    }
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && inputGone()) break;
    if (last) {
      result = decoder_.expire();
      break;
    }
  }
  sigprocmask(SIG_SETMASK, &normal, nullptr);
  return result;
}

// Keys decoded and not yet handed out, or bytes the terminal has not passed
// on yet (unless the notice stands: those will be dropped, so the game is
// saved as it waits).
bool CursesTerminal::typedAhead() {
  return queuedNext_ < queued_.size() || (fitsGame() && common::canReadNow(in_));
}

// After a stop signal the last picture is skipped when the terminal cannot
// take it now: a stopped or full terminal would hold the game up.
void CursesTerminal::close(const Screen& screen) {
  if (ended_) return;
  const bool skipLast = stopRequested() && !common::canWriteNow(out_);
  if (!skipLast) draw(screen);
  endSession(skipLast ? nullptr : &screen);
}

// Hand the terminal back: normal modes, cursor shown, and, where the game
// had its own alternate screen, its last picture copied to the normal one so
// the result stays in view.
void CursesTerminal::endSession(const Screen* last) {
  ended_ = true;
  if (!session_) return;  // curses never started
  curs_set(1);
  endwin();
  if (session_->savedOk) tcsetattr(out_, stopRequested() ? TCSANOW : TCSADRAIN, &session_->saved);
  disarmCrashRestore();
  if (altScreen_ && last) {
    // Each row at the columns it stood at.
    const std::string indent(static_cast<std::size_t>(columnOffset(*last)), ' ');
    std::vector<std::string> rows;
    for (int r = 1; r <= kRows; ++r) {
      int end = last->width;
      while (end > 0 && last->at(r, end).code == ' ') --end;
      std::string text = end > 0 ? indent : "";
      for (int c = 1; c <= end; ++c) appendDrawn(text, last->at(r, c).code, wide_);
      rows.push_back(text);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    common::writeAll(out_, out, stopRequested);
  }
  session_.reset();
}

}  // namespace terminal
