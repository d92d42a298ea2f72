// The page calls: each hands its values to the page script's game object,
// Module.darkzonePage (web/page.js).
#include "web/emscripten_page.h"

#include <emscripten.h>

#include "terminal/screen.h"

// The page draws the cells that changed since the last call.
EM_JS(void, darkzone_present, (const std::uint32_t* cells, int count, int row, int col, int visible), {
  Module.darkzonePage.present(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), row, col, visible !== 0);
});

// Suspends the game until the page has a key, then writes its name into buf.
EM_ASYNC_JS(void, darkzone_next_key, (char* buf, int size), {
  const name = await Module.darkzonePage.nextKey();
  stringToUTF8(name, buf, size);
});

EM_JS(void, darkzone_closed, (), { Module.darkzonePage.ended(); });

EM_JS(void, darkzone_failed, (const char* message), { Module.darkzonePage.failed(UTF8ToString(message)); });

namespace web {

void EmscriptenPage::present(const std::uint32_t* cells, int cursorRow, int cursorCol, bool cursorVisible) {
  darkzone_present(cells, terminal::kRows * terminal::kCols, cursorRow, cursorCol, cursorVisible ? 1 : 0);
}

std::string EmscriptenPage::nextKey() {
  // Key names are short ("Backspace" is the longest the page sends); a longer
  // one arrives cut off and decodes as an ignored key.
  char name[32] = {};
  darkzone_next_key(name, sizeof name);
  return name;
}

void EmscriptenPage::closed() { darkzone_closed(); }

void EmscriptenPage::failed(const std::string& message) { darkzone_failed(message.c_str()); }

}  // namespace web
