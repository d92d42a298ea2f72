// The transcript's rule, over a console: each row written once in its final
// form at the next key read, rows drawn again written again, rows scrolling
// away written as they leave, blank rows only between written rows, and the
// question written up to the cursor, continued by the echo, ended by Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/console.h"
#include "terminal/scripted.h"
#include "terminal/transcript.h"

namespace {

using console::End;
using terminal::TranscriptPiece;

// A scripted terminal that keeps the transcript of what the console draws.
class Recorder : public terminal::ScriptedTerminal {
 public:
  explicit Recorder(bool canErase) : transcript_(canErase) {}
  void changed(const terminal::Screen& screen, terminal::ScreenChange change) override {
    transcript_.note(screen, change);
  }
  void present(const terminal::Screen& screen) override {
    ScriptedTerminal::present(screen);
    transcript_.atRead(screen);
    collect();
  }
  void close(const terminal::Screen& screen) override {
    transcript_.atExit(screen);
    collect();
  }
  std::vector<TranscriptPiece> pieces;
  terminal::TranscriptLines lines;

 private:
  void collect() {
    const std::vector<TranscriptPiece> more = transcript_.take();
    lines.add(more);
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  terminal::Transcript transcript_;
};

struct Fixture {
  explicit Fixture(bool canErase = false) : term(canErase) {}
  Recorder term;
  console::Console con{term};
  // Ends the transcript as the end of the game does; its lines.
  std::vector<std::string> finish() {
    term.close(con.screen());
    return term.lines.finished();
  }
};

using Lines = std::vector<std::string>;

// A map redrawn in place, cell by cell, each followed by a line break (as
// the true galaxy map is drawn): one line per row, in its final form.
TEST(Transcript, ARowDrawnOverBeforeAReadIsWrittenOnceInItsFinalForm) {
  Fixture f;
  f.con.clearScreen();
  for (int r = 1; r <= 2; ++r) {
    f.con.locate(2 * r, 1);
    f.con.line("X", static_cast<float>(r));
    for (int c = 1; c <= 3; ++c) {
      f.con.locate(2 * r, 10 * c - 4);
      f.con.printUsing("###", static_cast<float>(100 * r + c));
      f.con.newLine();
    }
  }
  f.con.printText("COMMAND:", End::None);
  f.term.line("1");
  f.con.readNumber();
  EXPECT_EQ(f.finish(), (Lines{"X 1  101       102       103", "", "X 2  201       202       203",
                               "COMMAND:? 1"}));
}

// A screen drawn again after a read is written again, text unchanged or not
// (only the rows drawn on: the blank row between them was not); a row written
// at a read is not written again when it scrolls away.
TEST(Transcript, WhatIsDrawnAgainIsWrittenAgainAndAScrollIsNoChange) {
  Fixture f;
  for (int k = 0; k < 2; ++k) {
    f.con.locate(1, 1);
    f.con.printText("THE MAP");
    f.con.locate(3, 1);
    f.con.printText("Q:", End::None);
    f.term.line("");
    f.con.readText();
  }
  for (int k = 1; k <= 24; ++k) f.con.line("LINE", static_cast<float>(k));
  Lines expected = {"THE MAP", "", "Q:? ", "THE MAP", "Q:? "};
  for (int k = 1; k <= 24; ++k) expected.push_back("LINE " + std::to_string(k));
  EXPECT_EQ(f.finish(), expected);
}

// Rows that scroll off the top before a read are written as they leave, in
// order, the blank ones between them included.
TEST(Transcript, RowsScrollingAwayAreWrittenAsTheyLeave) {
  Fixture f;
  Lines expected;
  for (int k = 1; k <= 40; ++k) {
    f.con.line("LINE", static_cast<float>(k));
    expected.push_back("LINE " + std::to_string(k));
    if (k % 10 == 0) {
      f.con.newLine();
      expected.push_back("");
    }
  }
  f.con.printText("DONE:", End::None);
  f.term.line("");
  f.con.readText();
  expected.push_back("DONE:? ");
  EXPECT_EQ(f.finish(), expected);
}

// Blank rows appear only between rows written at the same read (the question
// is one of them): not the cleared rows above the first text or below the
// last, but the empty line after an answered question.
TEST(Transcript, BlankRowsOnlyBetweenWrittenRows) {
  Fixture f;
  f.con.clearScreen();
  f.con.locate(5, 3);
  f.con.printText("TOP");
  f.con.locate(8, 3);
  f.con.printText("BOTTOM");
  f.con.locate(12, 1);
  f.con.printText("ANSWER", End::None);
  f.term.line("x");
  f.con.readText();
  f.con.newLine();
  f.con.printText("AFTER");
  f.con.newLine();
  EXPECT_EQ(f.finish(), (Lines{"  TOP", "", "", "  BOTTOM", "", "", "", "ANSWER? x", "", "AFTER"}));
}

// The question is written up to the cursor (not what stands to its right),
// each typed key continues its line, and Enter ends it.
TEST(Transcript, TheQuestionIsWrittenUpToTheCursorAndTheEchoContinuesIt) {
  Fixture f;
  f.con.locate(10, 60);
  f.con.printText("BESIDE", End::None);
  f.con.locate(10, 1);
  f.con.printText("COMMAND:", End::None);
  f.term.line("12");
  f.con.readNumber();
  f.finish();
  EXPECT_EQ(f.term.pieces, (std::vector<TranscriptPiece>{
                               {0, "COMMAND:? ", false}, {0, "1", false}, {0, "2", false}, {0, "", true}}));
}

// Backspace at a question: taken back where the output can take characters
// back; elsewhere the answer is written again whole when Enter ends it.
TEST(Transcript, BackspaceIsTakenBackOnlyWhereTheOutputCan) {
  struct Case {
    bool canErase;
    Lines lines;
  } cases[] = {{true, {"? 13"}}, {false, {"? 12", "? 13"}}};
  for (const Case& c : cases) {
    Fixture f(c.canErase);
    f.term.type("12\b3\n");
    f.con.readNumber();
    EXPECT_EQ(f.finish(), c.lines) << c.canErase;
    if (c.canErase) {
      EXPECT_EQ(f.term.pieces[3], (TranscriptPiece{1, "", false}));
    }
  }
}

// An echo that runs past the last column ends the question's line there and
// goes on on the next row; a question wiped by a clear screen ends as it
// stood.
TEST(Transcript, AnEchoPastTheLastColumnAndAClearedQuestionEndTheirLines) {
  Fixture f;
  f.con.locate(1, 75);
  f.con.printText("Q:", End::None);
  f.term.line("ABCDEFGH");
  EXPECT_EQ(f.con.readText(), "ABCDEFGH");
  f.con.printText("PRESS A KEY", End::None);
  f.term.type("x");
  f.con.pollKey();
  f.con.clearScreen();
  f.con.printText("NEW SCREEN");
  EXPECT_EQ(f.finish(), (Lines{std::string(74, ' ') + "Q:? AB", "CDEFGH", "PRESS A KEY", "NEW SCREEN"}));
}

}  // namespace
