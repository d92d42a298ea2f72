// The galaxy-level reports: long-range scan, position report, the chart of
// the known galaxy, the command menu and the true galaxy map, each pinned as a
// screen from a constructed state, with the entry it hands over to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge.h"
#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::constructedState;
using testing_support::TestGame;

// The two heading lines shared by the known-galaxy chart and the true galaxy map. Their spacing is
// part of the layout: the labels stand ten columns apart from column 6, but Y 7 and Y 8 start at
// columns 65 and 75, one to the left of the ZBS below them.
const std::string kHeading1 =
    "     Y 1       Y 2       Y 3       Y 4       Y 5       Y 6      Y 7       Y 8";
const std::string kHeading2 =
    "     ZBS       ZBS       ZBS       ZBS       ZBS       ZBS       ZBS       ZBS";

// Counts the quadrants whose chart value differs from 999, the mark for unscanned. A quadrant
// charted as empty holds 0 and is counted too.
int chartedCount(const engine::GameState& s) {
  int n = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) n += s.knownGalaxy.at(r, c).number() != 999;
  return n;
}

// ---------------------------------------------------------------------------
// Long-range scan

TEST(LongRangeScan, ShowsAndChartsTheNeighbourhoodOfTheShip) {
  TestGame t;
  constructedState(t.s(), 1, 5);
  // The ship is in row 1, so the upper row of the scan lies outside the galaxy and these two rows
  // supply the real values. They have one, two and three digits, which pins the right alignment
  // inside a cell.
  const float values[2][3] = {{103, 5, 216}, {4, 17, 2}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 4; c <= 6; ++c) t.s().galaxy.at(r, c) = engine::QuadrantValue(values[r - 1][c - 4]);

  // One step runs the scan alone, so no prompt can disturb the rows compared below.
  EXPECT_EQ(t.step(Entry::LongRangeScan), Entry::CommandPrompt);

  const std::vector<std::string> expected = {
      "LONG RANGE SENSOR SCAN FOR QUADRANT 1 - 5",
      "---------------------- #",
      "     | Y 4 | Y 5  |Y 6 |",
      "---------------------- #",
      "     | ZBS | ZBS | ZBS |",
      "---------------------- #",
      "X 0  | 999 | 999 | 999 |",
      "---------------------- #",
      "X 1  | 103 |   5 | 216 |",
      "---------------------- #",
      "X 2  |   4 |  17 |   2 |",
      "---------------------- #",
      "",
  };
  for (int r = 1; r <= static_cast<int>(expected.size()); ++r) EXPECT_EQ(t.row(r), expected[r - 1]) << r;
  EXPECT_EQ(t.con.screen().cursorRow, 14);
  EXPECT_EQ(t.con.screen().at(1, 42).code, ' ');  // the trailing blank of the 5

  // Nine cells are shown, but the three in row 0 are outside the galaxy and must not reach the
  // chart.
  EXPECT_EQ(chartedCount(t.s()), 6);
  for (int r = 1; r <= 2; ++r)
    for (int c = 4; c <= 6; ++c) EXPECT_EQ(t.s().knownGalaxy.at(r, c).number(), values[r - 1][c - 4]);
}

TEST(LongRangeScan, ShowsTheEdgeAsUnscannedAtEveryCorner) {
  struct Case {
    int quadRow, quadCol;
    const char* labels;
    const char* rows[3];
  };
  // The edge shows as 999, the same as an unscanned quadrant. At a corner five of the nine cells
  // are outside, and which five differs from case to case.
  const Case cases[] = {
      {1, 1, "     | Y 0 | Y 1  |Y 2 |",
       {"X 0  | 999 | 999 | 999 |", "X 1  | 999 |  11 |  12 |", "X 2  | 999 |  21 |  22 |"}},
      {1, 8, "     | Y 7 | Y 8  |Y 9 |",
       {"X 0  | 999 | 999 | 999 |", "X 1  |  17 |  18 | 999 |", "X 2  |  27 |  28 | 999 |"}},
      {8, 1, "     | Y 0 | Y 1  |Y 2 |",
       {"X 7  | 999 |  71 |  72 |", "X 8  | 999 |  81 |  82 |", "X 9  | 999 | 999 | 999 |"}},
      {8, 8, "     | Y 7 | Y 8  |Y 9 |",
       {"X 7  |  77 |  78 | 999 |", "X 8  |  87 |  88 | 999 |", "X 9  | 999 | 999 | 999 |"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "quadrant " << k.quadRow << "-" << k.quadCol);
    // A fresh game for each corner: charted quadrants would otherwise add up and spoil the count
    // of four.
    TestGame t;
    constructedState(t.s(), k.quadRow, k.quadCol);
    // Each quadrant holds its own address as its value, 17 for row 1, column 7, so a swapped axis
    // or a shifted window would show in the rows.
    for (int r = 1; r <= 8; ++r)
      for (int c = 1; c <= 8; ++c) t.s().galaxy.at(r, c) = engine::QuadrantValue(static_cast<float>(10 * r + c));

    EXPECT_EQ(t.step(Entry::LongRangeScan), Entry::CommandPrompt);
    EXPECT_EQ(t.row(3), k.labels);
    // The value rows stand on screen rows 7, 9 and 11, with a separator line after each.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.row(7 + 2 * i), k.rows[i]);
    EXPECT_EQ(t.row(12), "---------------------- #");
    // Only the four quadrants inside the galaxy are charted, with their true values.
    EXPECT_EQ(chartedCount(t.s()), 4);
    // Around a corner this window reaches row or column 0 or 9, so the indices are checked before
    // the chart is read.
    for (int r = k.quadRow - 1; r <= k.quadRow + 1; ++r)
      for (int c = k.quadCol - 1; c <= k.quadCol + 1; ++c)
        if (r >= 1 && r <= 8 && c >= 1 && c <= 8) {
          EXPECT_EQ(t.s().knownGalaxy.at(r, c).number(), 10 * r + c);
        }
  }
}

TEST(LongRangeScan, ShowsFourDigitValuesInFullBehindAPercentSign) {
  TestGame t;
  constructedState(t.s(), 4, 4);
  t.s().galaxy.at(3, 3) = engine::QuadrantValue(1000);  // destroyed by a supernova
  t.s().galaxy.at(4, 5) = engine::QuadrantValue(1318);  // thirteen enemies, a starbase, eight stars

  EXPECT_EQ(t.step(Entry::LongRangeScan), Entry::CommandPrompt);
  // A four-digit value and its percent sign take five characters instead of three, so the rest of
  // the row moves two columns to the right while the separator line keeps its length.
  EXPECT_EQ(t.row(7), "X 3  | %1000 |   0 |   0 |");
  EXPECT_EQ(t.row(8), "---------------------- #");
  EXPECT_EQ(t.row(9), "X 4  |   0 |   0 | %1318 |");
  EXPECT_EQ(t.row(10), "---------------------- #");
  // The percent sign belongs to the display; the chart receives the plain number.
  EXPECT_EQ(t.s().knownGalaxy.at(3, 3).number(), 1000);
  EXPECT_EQ(t.s().knownGalaxy.at(4, 5).number(), 1318);
}

// ---------------------------------------------------------------------------
// Position report

TEST(ShowPosition, PrintsQuadrantAndSectorBetweenEmptyLines) {
  TestGame t;
  // Quadrant and sector are four different numbers, so exchanging any two of them in the report
  // would fail.
  constructedState(t.s(), 4, 5, 3, 7);

  EXPECT_EQ(t.step(Entry::ShowPosition), Entry::CommandInput);
  EXPECT_EQ(t.row(1), "");
  EXPECT_EQ(t.row(2), "CURRENT POSITION: QUADRANT 4 - 5  SECTOR 3 - 7 .");
  EXPECT_EQ(t.row(3), "");
  EXPECT_EQ(t.con.screen().cursorRow, 4);
}

// ---------------------------------------------------------------------------
// Chart of the known galaxy

TEST(KnownGalaxyMap, ChartsScannedDestroyedAndUnscannedQuadrants) {
  TestGame t;
  constructedState(t.s(), 4, 5);  // condition GREEN, colour 10
  engine::GameState& s = t.s();
  s.knownGalaxy.at(1, 1) = engine::QuadrantValue(5);
  s.knownGalaxy.at(1, 8) = engine::QuadrantValue(1000);  // "NOVA" at the right edge of the screen
  s.knownGalaxy.at(2, 3) = engine::QuadrantValue(1000);
  s.knownGalaxy.at(3, 8) = engine::QuadrantValue(1318);  // above 1000: in full, no overlay
  s.knownGalaxy.at(6, 2) = engine::QuadrantValue(0);
  s.knownGalaxy.at(8, 8) = engine::QuadrantValue(217);
  // Old text in another colour is on the screen first: the chart has to clear it and set its own
  // grey, not inherit this yellow.
  t.con.setColor(14, 0);
  t.con.printText("OLD TEXT");

  EXPECT_EQ(t.step(Entry::ShowKnownGalaxyMap), Entry::CommandInput);

  const std::string unscanned = "***       ***       ***       ***       ***       ***       ***       ***";
  const std::vector<std::string> expected = {
      kHeading1,
      kHeading2,
      "",
      "X 1    5       ***       ***       ***       ***       ***       ***      NOVA",
      "",
      "X 2  ***       ***      NOVA       ***       ***       ***       ***       ***",
      "",
      "X 3  ***       ***       ***       ***       ***       ***       ***       %1318",
      "",
      "X 4  " + unscanned,
      "",
      "X 5  " + unscanned,
      "",
      "X 6  ***         0       ***       ***       ***       ***       ***       ***",
      "",
      "X 7  " + unscanned,
      "",
      "X 8  ***       ***       ***       ***       ***       ***       ***       217",
      "You are presently in Quadrant 4-5",
      "",
      "",
  };
  // Pins the irregular place of Y 7 on its own, since the comparison below takes it from the
  // shared heading constant.
  EXPECT_EQ(t.row(1).substr(64, 3), "Y 7");
  for (int r = 1; r <= static_cast<int>(expected.size()); ++r) EXPECT_EQ(t.row(r), expected[r - 1]) << r;
  EXPECT_EQ(t.con.screen().cursorRow, 21);

  // Everything in grey; only the ship's quadrant (row 10, columns 46-48) blinks bright white.
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 80; ++c) {
      // Quadrant row 4 is on screen row 2 + 2 * 4 = 10, and column 5 starts at 6 + 4 * 10 = 46,
      // three characters wide.
      const bool ship = r == 10 && c >= 46 && c <= 48;
      EXPECT_EQ(t.fg(r, c), ship ? 15 : 7) << r << "," << c;
      EXPECT_EQ(t.blink(r, c), ship) << r << "," << c;
    }
  // The prompt that follows is in the condition colour.
  EXPECT_EQ(t.con.foreground(), 10);
}

// ---------------------------------------------------------------------------
// Command menu

TEST(CommandMenu, DrawsTheBoxOverTheRightOfTheScreen) {
  TestGame t;
  constructedState(t.s());
  // A full screen in red, then "98" typed on the last row, which scrolls up.
  t.con.setColor(12, 0);
  // Printed without a line end, so that filling row 23 does not itself add a line. After the
  // scroll the dots cover rows 1 to 22.
  for (int r = 1; r <= 23; ++r) {
    t.con.locate(r, 1);
    t.con.printText(std::string(80, '.'), console::End::None);
  }
  t.term.line("98");
  t.run(Entry::CommandInput);  // the menu, then "COMMAND:" until the keys run out

  const std::string dots(48, '.');
  // Corner, 29 edge characters and corner make 31, so the box covers columns 49 to 79. With the 48
  // dots before it, one dot is left over in column 80.
  const std::string top = std::string("\xC9") + std::string(29, '\xCD') + "\xBB";
  const std::string bottom = std::string("\xC8") + std::string(29, '\xCD') + "\xBC";
  EXPECT_EQ(t.row(1), dots + top + ".");
  // Menu line k stands on row k + 1, below the top border. The 22 lines reach row 23 and the
  // bottom border takes row 24.
  for (int k = 1; k <= 21; ++k)
    EXPECT_EQ(t.row(k + 1), dots + "\xBA" + std::string(engine::commandMenuLine(k)) + "\xBA" + ".") << k;
  // The typed command scrolled to row 23 is blanked; the rest of that row was empty.
  EXPECT_EQ(t.row(23), std::string(48, ' ') + "\xBA" + std::string(engine::commandMenuLine(22)) + "\xBA");
  // The menu's own texts, pinned where they stand on the screen.
  EXPECT_EQ(t.row(2).substr(49, 29), " 0 = LAY IN COURSE-WARP SPEED");
  EXPECT_EQ(t.row(18).substr(49, 29), std::string(29, ' '));
  EXPECT_EQ(t.row(20).substr(49, 29), "   for Course       \\ | /    ");
  EXPECT_EQ(t.row(23).substr(49, 29), "   Torpedoes       6  7  8   ");
  // The prompt's 9 characters and 39 blanks make up the 48 columns before the box, so the new
  // prompt shares the row of the bottom border without scrolling the menu.
  EXPECT_EQ(t.row(24), "COMMAND:?" + std::string(39, ' ') + bottom);

  for (int r = 1; r <= 24; ++r) {
    // Columns 48 and 80 are the neighbours of the box. Rows 23 and 24 are left out because the red
    // dots do not reach them after the scroll.
    if (r <= 22) {
      EXPECT_EQ(t.fg(r, 48), 12) << r;  // what was there is left as it was
      EXPECT_EQ(t.fg(r, 80), 12) << r;
    }
    for (int c = 49; c <= 79; ++c) EXPECT_EQ(t.fg(r, c), 7) << r << "," << c;
  }
  EXPECT_EQ(t.fg(24, 1), 10);  // "COMMAND:" in the condition colour
  EXPECT_EQ(t.fg(23, 1), 10);
}

// ---------------------------------------------------------------------------
// True galaxy map

TEST(TrueGalaxyMap, ShowsEveryQuadrantInTheCurrentColour) {
  TestGame t;
  constructedState(t.s(), 4, 5);
  engine::GameState& s = t.s();
  s.galaxy.at(1, 1) = engine::QuadrantValue(103);
  s.galaxy.at(2, 2) = engine::QuadrantValue(5);
  s.galaxy.at(3, 8) = engine::QuadrantValue(1318);
  s.galaxy.at(4, 5) = engine::QuadrantValue(1000);
  s.galaxy.at(8, 8) = engine::QuadrantValue(217);
  // Differs from the true value 5 in the same quadrant, so reading from the chart or writing to it
  // would be noticed.
  s.knownGalaxy.at(2, 2) = engine::QuadrantValue(4);
  t.con.setColor(12, 0);

  EXPECT_EQ(t.step(Entry::ShowTrueGalaxy), Entry::CommandInput);

  const std::string zeros = "    0         0         0         0         0         0         0         0";
  const std::vector<std::string> expected = {
      kHeading1,
      kHeading2,
      "",
      "X 1  103         0         0         0         0         0         0         0",
      "",
      "X 2    0         5         0         0         0         0         0         0",
      "",
      "X 3    0         0         0         0         0         0         0       %1318",
      "",
      "X 4    0         0         0         0       %1000       0         0         0",
      "",
      "X 5" + zeros,
      "",
      "X 6" + zeros,
      "",
      "X 7" + zeros,
      "",
      "X 8    0         0         0         0         0         0         0       217",
      "",
  };
  for (int r = 1; r <= static_cast<int>(expected.size()); ++r) EXPECT_EQ(t.row(r), expected[r - 1]) << r;
  EXPECT_EQ(t.con.screen().cursorRow, 19);
  // Row 10 holds the ship's quadrant, which the known-galaxy chart would highlight. Here it keeps
  // the colour set before the call and does not blink.
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(t.fg(10, c), 12) << c;
    EXPECT_FALSE(t.blink(10, c)) << c;
  }
  EXPECT_EQ(s.knownGalaxy.at(2, 2).number(), 4);
  // The one charted quadrant is the one set above: showing the true galaxy does not chart it.
  EXPECT_EQ(chartedCount(s), 1);
}

// ---------------------------------------------------------------------------
// F9 and F10 type "15" and "98" at the prompt

TEST(FunctionKeys, F9ShowsTheChartAndF10TheMenu) {
  struct Case {
    int key;
    const char* text;
  };
  for (const Case& k : {Case{9, "15\r"}, Case{10, "98\r"}}) {
    SCOPED_TRACE(k.key);
    TestGame t;
    constructedState(t.s());
      // The text ends in a carriage return, so the single key press below both types the command
      // and enters it.
      t.con.setFunctionKey(k.key, k.text);
    t.term.push(terminal::Key::function(k.key));
    t.run(Entry::CommandInput);
    if (k.key == 9) {
      EXPECT_EQ(t.row(1), kHeading1);
      EXPECT_EQ(t.row(19), "You are presently in Quadrant 4-4");
    } else {
      // 201 and 188 are the \xC9 and \xBC of the menu test, the upper left and lower right corners
      // of the box.
      EXPECT_EQ(t.con.screen().at(1, 49).code, 201);
      EXPECT_EQ(t.con.screen().at(24, 79).code, 188);
      // Nothing has scrolled here, so the typed command is still on row 1, left of the box, and is
      // not blanked as it is on row 23.
      EXPECT_EQ(t.row(1).substr(0, 12), "COMMAND:? 98");
    }
  }
}

}  // namespace
