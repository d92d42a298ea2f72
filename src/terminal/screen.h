// The virtual screen the console writes and every backend presents: 25 rows of
// 80 cells, each a PC character code with its colours, plus the cursor. It holds
// no behaviour; the console decides what goes into it.
#pragma once
#include <array>
#include <cstdint>

namespace terminal {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  std::uint8_t code = ' ';  // PC character code (CP437)
  std::uint8_t fg = 7;      // foreground 0-15
  std::uint8_t bg = 0;      // background 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<std::array<Cell, kCols>, kRows> cells{};  // [row 0-24][col 0-79]
  int cursorRow = 1;                                   // 1-based
  int cursorCol = 1;                                   // 1-based, in virtual columns
  bool cursorVisible = true;
  int width = 80;                                      // 40 while the title is shown

  const Cell& at(int row, int col) const { return cells[row - 1][col - 1]; }
  Cell& at(int row, int col) { return cells[row - 1][col - 1]; }
};

}  // namespace terminal
