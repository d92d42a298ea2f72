// What the browser page shows and what it sends back, kept free of any browser
// code so it builds and is tested natively: the 80 x 25 cells as Unicode
// characters with PC colours (the 40-column title centred at columns 21-60),
// and the page's key names turned into the console's keys.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "terminal/key.h"
#include "terminal/screen.h"

namespace web {

using terminal::kCols;
using terminal::kRows;

struct PageCell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;  // PC colour 0-15
  std::uint8_t bg = 0;  // PC colour 0-7
  bool blink = false;
  bool operator==(const PageCell&) const = default;
};

struct PageFrame {
  std::array<std::array<PageCell, kCols>, kRows> cells{};  // [row 0-24][column 0-79]
  int cursorRow = 1;  // 1-based page position
  int cursorCol = 1;
  bool cursorVisible = true;
};

// The page's view of the virtual screen. In 40-column mode virtual columns
// 1-40 appear at page columns 21-60 and the columns beside them stay black.
PageFrame pageFrame(const terminal::Screen& screen);

// One cell packed for the page: character in bits 0-20, foreground in 21-24,
// background in 25-27, blink in bit 28.
std::uint32_t packCell(const PageCell& cell);

// The key of a page keydown, named as the browser names it (KeyboardEvent.key):
// one character ("a", " ", "é"), or "Enter", "Backspace", "Tab", "F1".."F10".
// Characters outside the PC set and every other key are ignored.
terminal::Key keyFromPage(std::string_view name);

}  // namespace web
