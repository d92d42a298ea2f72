// The browser backend: the packed cells go to the page, the page's key names
// come back as the console's keys, and the output lines go to the live region.
#include "web/browser_terminal.h"

#include "terminal/cp437.h"

namespace web {
namespace {

// Row text up to column `upTo` (0: the whole row), trailing blanks trimmed.
std::string rowText(const terminal::Screen& screen, int row, int upTo = 0) {
  int last = upTo > 0 ? upTo : screen.width;
  while (last > 0 && screen.at(row, last).code == ' ') --last;
  std::string out;
  for (int c = 1; c <= last; ++c) terminal::appendUtf8(out, terminal::pcToUnicode(screen.at(row, c).code));
  return out;
}

}  // namespace

void BrowserTerminal::draw(const terminal::Screen& screen) {
  const PageFrame frame = pageFrame(screen);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) cells_[r * kCols + c] = packCell(frame.cells[r][c]);
  page_.present(cells_.data(), frame.cursorRow, frame.cursorCol, frame.cursorVisible);
}

// A row is an output line once the cursor leaves it.
void BrowserTerminal::rowLeft(const terminal::Screen& screen, int row) {
  if (row >= 1 && row <= kRows) finished_.push_back(rowText(screen, row));
}

// A continued game's screen is read from the top, down to the prompt.
void BrowserTerminal::restored(const terminal::Screen& screen) {
  for (int row = 1; row < screen.cursorRow && row <= kRows; ++row) finished_.push_back(rowText(screen, row));
}

void BrowserTerminal::announceNewLines(const terminal::Screen& screen, bool final) {
  const int row = screen.cursorRow;
  std::string open;
  if (row >= 1 && row <= kRows) {
    if (final) finished_.push_back(rowText(screen, row));
    else open = rowText(screen, row, screen.cursorCol - 1);
  }
  const std::vector<std::string> lines = lines_.take(finished_, open);
  finished_.clear();
  if (!lines.empty()) page_.announce(lines);
}

// The console presents the screen before every read of the keyboard.
void BrowserTerminal::present(const terminal::Screen& screen) {
  draw(screen);
  announceNewLines(screen, false);
}

terminal::Key BrowserTerminal::readKey() { return keyFromPage(page_.nextKey()); }

void BrowserTerminal::close(const terminal::Screen& screen) {
  draw(screen);
  announceNewLines(screen, true);
  page_.closed();
}

}  // namespace web
