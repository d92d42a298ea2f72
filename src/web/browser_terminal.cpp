// The browser backend: the packed cells go to the page, the page's key names
// come back as the console's keys.
#include "web/browser_terminal.h"

namespace web {

void BrowserTerminal::present(const terminal::Screen& screen) {
  const PageFrame frame = pageFrame(screen);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) cells_[r * kCols + c] = packCell(frame.cells[r][c]);
  page_.present(cells_.data(), frame.cursorRow, frame.cursorCol, frame.cursorVisible);
}

terminal::Key BrowserTerminal::readKey() { return keyFromPage(page_.nextKey()); }

void BrowserTerminal::close(const terminal::Screen& screen) {
  present(screen);
  page_.closed();
}

}  // namespace web
