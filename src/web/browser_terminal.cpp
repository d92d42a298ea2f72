// The browser backend: the packed cells go to the page, the page's key names
// come back as the console's keys.
#include "web/browser_terminal.h"

namespace web {

void BrowserTerminal::draw(const terminal::Screen& screen) {
  const PageFrame frame = pageFrame(screen);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) cells_[r * kCols + c] = packCell(frame.cells[r][c]);
  page_.present(cells_.data(), frame.cursorRow, frame.cursorCol, frame.cursorVisible);
}

void BrowserTerminal::announceNewLines(const terminal::Screen& screen, bool final) {
  std::vector<std::string> lines = lines_.take(screen, final);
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
