// The browser page's view of the virtual screen and the decoding of its key
// names; the emscripten backend passes both across to the page unchanged.
#include "web/page_frame.h"

#include <optional>
#include <string>

#include "terminal/cp437.h"

namespace web {

using terminal::Key;

PageFrame pageFrame(const terminal::Screen& screen) {
  PageFrame frame;
  const int width = screen.width == 40 ? 40 : kCols;
  const int offset = (kCols - width) / 2;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= width; ++c) {
      const terminal::Cell& cell = screen.at(r, c);
      PageCell& out = frame.cells[r - 1][offset + c - 1];
      out.ch = terminal::pcToUnicode(cell.code);
      out.fg = cell.fg & 15;
      out.bg = cell.bg & 7;
      out.blink = cell.blink;
    }
  }
  auto clamp = [](int v, int hi) { return v < 1 ? 1 : v > hi ? hi : v; };
  frame.cursorRow = clamp(screen.cursorRow, kRows);
  frame.cursorCol = offset + clamp(screen.cursorCol, width);
  frame.cursorVisible = screen.cursorVisible;
  return frame;
}

std::uint32_t packCell(const PageCell& cell) {
  return (static_cast<std::uint32_t>(cell.ch) & 0x1FFFFF) | static_cast<std::uint32_t>(cell.fg & 15) << 21 |
         static_cast<std::uint32_t>(cell.bg & 7) << 25 | static_cast<std::uint32_t>(cell.blink) << 28;
}

namespace {

// The single character a name stands for, if the name is exactly one whole
// UTF-8 character (key names like "Shift" or stray bytes are not).
std::optional<char32_t> singleCharacter(std::string_view name) {
  terminal::Utf8Decoder utf8;
  std::optional<char32_t> found;
  for (char byte : name) {
    if (std::optional<char32_t> u = utf8.feed(static_cast<std::uint8_t>(byte))) {
      if (found) return std::nullopt;
      found = u;
    }
  }
  if (!found) return std::nullopt;
  std::string encoded;
  terminal::appendUtf8(encoded, *found);
  return encoded == name ? found : std::nullopt;
}

}  // namespace

Key keyFromPage(std::string_view name) {
  if (name == "Enter") return Key::enter();
  if (name == "Backspace") return Key::backspace();
  if (name == "Tab") return Key::ch(9);
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char d : name.substr(1)) {
      if (d < '0' || d > '9') return Key::ignored();
      n = n * 10 + (d - '0');
    }
    return n >= 1 && n <= 10 ? Key::function(n) : Key::ignored();
  }
  const std::optional<char32_t> u = singleCharacter(name);
  if (!u) return Key::ignored();
  const std::optional<std::uint8_t> pc = terminal::unicodeToPc(*u);
  return pc ? Key::ch(*pc) : Key::ignored();
}

}  // namespace web
