// The virtual screen the console writes and every backend presents: 25 rows of
// 80 cells, each a PC character code with its colours, plus the cursor. It holds
// no behaviour; the console decides what goes into it and reports each change
// (a ScreenChange) to the terminal, for backends that keep a transcript.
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

using Row = std::array<Cell, kCols>;

// What the console did to the screen.
struct ScreenChange {
  enum class Kind : std::uint8_t {
    Drawn,      // cells of `row` were written or blanked
    LineEnd,    // the cursor is about to leave `row` for the next one (a line
                // break, or a write past the last column)
    Scrolling,  // rows 2-24 are about to move up one: row 1 leaves the screen
    Cleared,    // every row was blanked, or the whole screen replaced
  };
  Kind kind = Kind::Drawn;
  int row = 0;  // for Drawn and LineEnd

  static ScreenChange drawn(int r) { return {Kind::Drawn, r}; }
  static ScreenChange lineEnd(int r) { return {Kind::LineEnd, r}; }
  static ScreenChange scrolling() { return {Kind::Scrolling, 0}; }
  static ScreenChange cleared() { return {Kind::Cleared, 0}; }
};

// Rows 1-24 are kept as a ring, so scrolling them moves no cells: it turns
// the ring by one row. Row 25 stands apart and never scrolls.
struct Screen {
  int cursorRow = 1;     // 1-based
  int cursorCol = 1;     // 1-based, in virtual columns
  bool cursorVisible = true;
  int width = 80;        // 40 while the title is shown

  const Cell& at(int r, int c) const { return row(r)[c - 1]; }
  Cell& at(int r, int c) { return row(r)[c - 1]; }
  // Screen row r, 1-25.
  const Row& row(int r) const { return rows_[physical(r)]; }
  Row& row(int r) { return rows_[physical(r)]; }

  // Rows 2-24 move up one; row 24 becomes `blank`; row 25 stays.
  void scrollUp(const Cell& blank) {
    top_ = (top_ + 1) % 24;
    row(24).fill(blank);
  }
  // Every cell becomes `blank`.
  void fill(const Cell& blank) {
    rows_[0].fill(blank);
    for (int r = 1; r < kRows; ++r) rows_[r] = rows_[0];  // whole-row copies
    top_ = 0;
  }

 private:
  int physical(int r) const {
    if (r >= kRows) return kRows - 1;
    const int p = r - 1 + top_;  // below 47: one turn of the ring at most
    return p >= 24 ? p - 24 : p;
  }
  std::array<Row, kRows> rows_{};
  int top_ = 0;
};

}  // namespace terminal
