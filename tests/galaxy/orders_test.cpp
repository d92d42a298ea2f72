// The orders screen, its question, and the instructions document shown in
// pages of 23 lines up to its marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::TestGame;

// Sets only what the orders page varies or needs to be distinctive. The stardate of 2500 and the
// 30 years expected below are not set here, so they rest on the defaults of constructedState.
void orderedState(engine::GameState& s, float starbases) {
  testing_support::constructedState(s, 3, 6, 4, 5);
  s.zargothsLeft = 17;
  s.starbasesTotal = starbases;
}

TEST(Orders, ShowTheMissionAndPosition) {
  struct Case {
    float starbases;
    const char* line;
  };
  // From two up, the number is printed with a blank on each side of it. A single starbase is
  // spelled out as "ONE", and the noun loses its S.
  const Case cases[] = {
      {3, "               YOU WILL HAVE  3  SUPPORTING STARBASES."},
      {2, "               YOU WILL HAVE  2  SUPPORTING STARBASES."},
      {1, "               YOU WILL HAVE ONE SUPPORTING STARBASE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.starbases);
    TestGame t;
    orderedState(t.s(), c.starbases);
    // The answer has to be queued before the step, which prints the page and reads the reply in
    // one go.
    t.term.line("N");
    ASSERT_EQ(t.step(Entry::ShowOrders), Entry::EnterQuadrant);
    // There is one entry for each of the 25 screen rows, and the loop below relies on that number.
    // The final stardate is the sum of the two values above it: 2500 + 30 = 2530.
    const std::vector<std::string> expected = {
        "", "", "", "",
        "               ORDERS:  STARDATE =  2500",
        "",
        "               TO:      CAPTAIN OF THE STARSHIP PATHFNDER",
        "",
        "               AS COMMANDER OF THE UNITED STARSHIP PATHFINDER,",
        "               YOUR MISSION IS TO RID THE GALAXY OF THE DEADLY",
        "               ZARGOTH MENACE.  TO DO THIS, YOU MUST DESTROY THE",
        "               ZARGOTH INVASION FORCE OF  17  BATTLE CRUISERS.",
        "               YOU HAVE  30  SOLAR YEARS TO COMPLETE YOUR MISSION.",
        "               (I.E. UNTIL STARDATE  2530 ).",
        "",
        c.line,
        "",
        "               THE CURRENT POSITION OF THE STARSHIP PATHFINDER IS:",
        "",
        "                      QUADRANT 3 - 6  SECTOR 4 - 5 .",
        "",
        "               DO YOU NEED FURTHER INSTRUCTIONS ? N",
        "", "", ""};
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), expected[r - 1]) << "row " << r;
    // The reply is echoed on row 22. The end of that line and one empty line after it bring the
    // cursor to row 24.
    EXPECT_EQ(t.con.screen().cursorRow, 24);
  }
}

TEST(Orders, OnlyAnAnswerBeginningWithYOpensTheInstructions) {
  struct Case {
    const char* answer;
    Entry next;
  };
  // Leading blanks and enclosing quotes are taken off before the first letter is looked at, and
  // its case does not matter. A Y further on does not count, so "OK Y" is a no, as is an empty
  // answer.
  const Case cases[] = {
      {"Y", Entry::ShowInstructions},   {"y", Entry::ShowInstructions},
      {"yes", Entry::ShowInstructions}, {"  Yonder", Entry::ShowInstructions},
      {"\"Y\"", Entry::ShowInstructions}, {"", Entry::EnterQuadrant},
      {"N", Entry::EnterQuadrant},      {"no", Entry::EnterQuadrant},
      {"1", Entry::EnterQuadrant},      {"OK Y", Entry::EnterQuadrant},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TestGame t;
    orderedState(t.s(), 2);
    t.term.line(c.answer);
    EXPECT_EQ(t.step(Entry::ShowOrders), c.next);
    // A "no" goes straight on, without the closing prompt.
    EXPECT_EQ(t.screenText().find("PRESS ENTER"), std::string::npos);
  }
}

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> lines;
  for (int k = 1; k <= n; ++k) lines.push_back("LINE " + std::to_string(k));
  return lines;
}

std::vector<std::string> followedBy(std::vector<std::string> lines,
                                    const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The reader: document lines in order up to the marker, a pause at row 24
// after every 23 of them, then the closing prompt and two empty lines.
TEST(Instructions, ShowPagesOf23LinesUpToTheMarker) {
  struct Case {
    const char* name;
    std::vector<std::string> document;
    bool missing;
    int shown;  // the first `shown` lines of the document are shown
  };
  // The line after the marker is there to be noticed if the reader ever goes on too far.
  const std::vector<std::string> end = {"#*TERN*#", "AFTER THE MARKER"};
  // The marker counts only at the very start of a line, and then whatever follows it on that line.
  // With a blank before it, or cut short, it is ordinary text and is shown. Without a marker the
  // end of the document stops the reader. A missing document shows nothing, even though the case
  // supplies three lines.
  const Case cases[] = {
      {"shorter than a page", followedBy(numberedLines(5), end), false, 5},
      {"exactly a page", followedBy(numberedLines(23), end), false, 23},
      {"a page and a line", followedBy(numberedLines(24), end), false, 24},
      {"two pages", followedBy(numberedLines(46), end), false, 46},
      {"marker first", end, false, 0},
      {"marker with more after it", {"A", "#*TERN*# THE END", "B"}, false, 1},
      {"marker inside a line", {"A", " #*TERN*#", "#*TERN", "#*TERN*#"}, false, 3},
      {"no marker", numberedLines(30), false, 30},
      {"empty document", {}, false, 0},
      {"missing document", numberedLines(3), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    testing_support::constructedState(t.s());
    t.docs.lines = c.document;
    t.docs.missing = c.missing;
    // Whole division gives one pause for each full page, even when nothing follows it: 23 and 24
    // lines both give 1, and 46 lines give 2.
    const int pauses = c.shown / 23;
    // The loop runs once more than there are pauses, and the extra empty answer is for the closing
    // prompt.
    for (int k = 0; k <= pauses; ++k) t.term.line("");
    ASSERT_EQ(t.step(Entry::ShowInstructions), Entry::EnterQuadrant);
    EXPECT_TRUE(t.term.empty()) << "one answer per pause and one for the closing prompt";

    const std::string pause = "         Hit the ENTER key to continue.....................?";
    std::vector<std::string> expected;
    for (int k = 1; k <= c.shown; ++k) {
      expected.push_back(c.document[k - 1]);
      if (k % 23 == 0) expected.push_back(pause);
    }
    expected.push_back("WHEN YOU ARE READY TO CONTINUE, PRESS ENTER:?");
    expected.push_back("");
    expected.push_back("");
    expected.push_back("");  // the cursor's row
    EXPECT_EQ(t.transcript(), expected);
    // The transcript holds text without positions, so the row of each pause is taken from the
    // recorded line ends.
    for (const auto& row : t.term.lineEnds()) {
      if (row.text == pause) {
        EXPECT_EQ(row.row, 24);
      }
    }
  }
}

}  // namespace
