// The browser page's view of the virtual screen (characters, colours, blink,
// cursor, the centred 40-column title) and its key names.
#include "web/page_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using terminal::Key;
using terminal::Screen;
using web::keyFromPage;
using web::pageFrame;

TEST(PageFrame, EightyColumnCellsKeepPlaceColourAndBlink) {
  Screen s;
  s.at(1, 1) = {201, 10, 0, false};   // double-line corner
  s.at(12, 40) = {'P', 15, 1, true};  // blinking ship on a blue background
  s.at(25, 80) = {205, 14, 0, false};
  s.cursorRow = 24;
  s.cursorCol = 17;
  s.cursorVisible = false;
  const web::PageFrame f = pageFrame(s);
  EXPECT_EQ(f.cells[0][0], (web::PageCell{U'\u2554', 10, 0, false}));
  EXPECT_EQ(f.cells[11][39], (web::PageCell{U'P', 15, 1, true}));
  EXPECT_EQ(f.cells[24][79], (web::PageCell{U'\u2550', 14, 0, false}));
  EXPECT_EQ(f.cells[0][1].ch, U' ');
  EXPECT_EQ(f.cursorRow, 24);
  EXPECT_EQ(f.cursorCol, 17);
  EXPECT_FALSE(f.cursorVisible);
}

TEST(PageFrame, FortyColumnTitleIsShownAtColumnsTwentyOneToSixty) {
  Screen s;
  s.width = 40;
  for (int c = 1; c <= 80; ++c) s.at(10, c) = {static_cast<std::uint8_t>('A' + (c - 1) % 26), 10, 0, false};
  s.cursorRow = 10;
  s.cursorCol = 40;
  const web::PageFrame f = pageFrame(s);
  std::u32string row;
  for (const web::PageCell& cell : f.cells[9]) row += cell.ch;
  // Virtual columns 1-40 in the middle; the cells beyond column 40 are not shown.
  EXPECT_EQ(row, std::u32string(20, U' ') + U"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN" + std::u32string(20, U' '));
  EXPECT_EQ(f.cells[9][19], web::PageCell{});
  EXPECT_EQ(f.cells[9][20].fg, 10);
  EXPECT_EQ(f.cursorCol, 60);
}

TEST(PageFrame, KeyNamesBecomeConsoleKeys) {
  const struct {
    std::string name;
    Key key;
  } cases[] = {
      {"a", Key::ch('a')},           {" ", Key::ch(' ')},
      {"\xC3\xA9", Key::ch(130)},    // e acute is a PC character
      {"\xE2\x95\x90", Key::ch(205)},  // so is a double line
      {"Enter", Key::enter()},       {"Backspace", Key::backspace()},
      {"Tab", Key::ch(9)},           {"F1", Key::function(1)},
      {"F7", Key::function(7)},      {"F10", Key::function(10)},
      {"F11", Key::ignored()},       {"F0", Key::ignored()},
      {"F", Key::ch('F')},           {"Fx", Key::ignored()},
      {"ArrowUp", Key::ignored()},   {"Shift", Key::ignored()},
      {"Escape", Key::ignored()},    {"", Key::ignored()},
      {"\xE2\x82\xAC", Key::ignored()},  // the euro sign has no PC code
      {"ab", Key::ignored()},        {"\xC3", Key::ignored()},
      {"\xFF" "a", Key::ignored()},  {std::string("\0", 1), Key::ignored()},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFromPage(c.name), c.key) << "key name \"" << c.name << '"';
}

}  // namespace
