// Prints the Unicode characters the 256 PC character codes are drawn as, one
// "U+XXXX" a line: the list the browser's screen font is cut down to, so the
// page downloads the glyphs the game can show and no others. Run at build
// time (under node) by the browser build.
#include <cstdio>

#include "terminal/cp437.h"

int main() {
  for (int code = 0; code < 256; ++code)
    std::printf("U+%04X\n", static_cast<unsigned>(terminal::pcToUnicode(static_cast<std::uint8_t>(code))));
  return 0;
}
