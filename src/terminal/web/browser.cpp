// The browser backend. The page script (web/page.js) owns the grid and the
// keyboard; these calls hand it the packed cells and await its keys.
#include "terminal/web/browser.h"

#include <emscripten.h>

#include "terminal/web_page.h"

// The page draws the cells that changed since the last call.
EM_JS(void, darkzone_present, (const std::uint32_t* cells, int count, int row, int col, int visible), {
  Module.darkzonePage.present(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), row, col, visible !== 0);
});

// Suspends the game until the page has a key, then writes its name (the
// browser's KeyboardEvent.key) into buf.
EM_ASYNC_JS(void, darkzone_next_key, (char* buf, int size), {
  const name = await Module.darkzonePage.nextKey();
  stringToUTF8(name, buf, size);
});

EM_JS(void, darkzone_ended, (), { Module.darkzonePage.ended(); });

namespace terminal {

void BrowserTerminal::present(const Screen& screen) {
  const PageFrame frame = pageFrame(screen);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) cells_[r * kCols + c] = packCell(frame.cells[r][c]);
  darkzone_present(cells_.data(), kRows * kCols, frame.cursorRow, frame.cursorCol, frame.cursorVisible ? 1 : 0);
}

Key BrowserTerminal::readKey() {
  // Key names are short ("Backspace" is the longest the page sends); a longer
  // one arrives cut off and decodes as an ignored key.
  char name[32] = {};
  darkzone_next_key(name, sizeof name);
  return keyFromPage(name);
}

void BrowserTerminal::close(const Screen& screen) {
  present(screen);
  darkzone_ended();
}

}  // namespace terminal
