// The console's teletype rules (fitting, zones, line breaks, scrolling) and its
// line input (numbers, texts, "?Redo from start", Backspace, Caps Lock).
#include <gtest/gtest.h>

#include <string>

#include "frame/console.h"
#include "terminal/key_decoder.h"
#include "terminal/scripted.h"

namespace {

using console::End;

// The tests queue keys in term, call con, then read the result back from the screen. term must
// stay declared before con: members are built in declaration order, and con is built from term.
struct Fixture {
  terminal::ScriptedTerminal term;
  console::Console con{term};
  // Trailing blanks are dropped, so "" stands for a blank row and a test cannot tell a printed
  // blank at the end from an untouched cell.
  std::string row(int r) const {
    std::string out;
    for (int c = 1; c <= 80; ++c) out += static_cast<char>(con.screen().at(r, c).code);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  int col() const { return con.screen().cursorCol; }
  int rowNo() const { return con.screen().cursorRow; }
};

TEST(ConsoleOutput, ItemsThatDoNotFitStartOnTheNextRow) {
  Fixture f;
  f.con.locate(3, 78);
  f.con.printNumber(12);  // " 12 " needs 4 columns, 3 are left
  EXPECT_EQ(f.row(3), "");
  EXPECT_EQ(f.row(4), " 12");
  f.con.locate(6, 78);
  // Columns 78 to 80 are just enough. Filling the last column moves the cursor on at once,
  // although End::None asks for no line break.
  f.con.printText("abc", End::None);  // ends exactly in the last column
  EXPECT_EQ(f.row(6).substr(77), "abc");
  EXPECT_EQ(f.rowNo(), 7);
  EXPECT_EQ(f.col(), 1);
  // A text longer than a row starts at column 1 and runs on.
  f.con.locate(10, 5);
  // 90 characters fit no row, so row 10 is left blank, row 11 takes 80 and row 12 the other 10.
  f.con.printText(std::string(90, 'x'), End::None);
  EXPECT_EQ(f.row(10), "");
  EXPECT_EQ(f.row(11), std::string(80, 'x'));
  EXPECT_EQ(f.row(12), std::string(10, 'x'));
}

TEST(ConsoleOutput, AFullRowThenALineBreakLeavesAnEmptyRow) {
  Fixture f;
  // The 80th dash already moves the cursor to row 2; the line break that ends the text then moves
  // it to row 3.
  f.con.printText(std::string(80, '-'));
  f.con.printText("next");
  EXPECT_EQ(f.row(1), std::string(80, '-'));
  EXPECT_EQ(f.row(2), "");
  EXPECT_EQ(f.row(3), "next");
}

TEST(ConsoleOutput, PrintZonesAreFourteenColumnsAndBreakFromColumn57) {
  Fixture f;
  // The text fills columns 1 to 14 and leaves the cursor at 15. That is itself the start of a
  // zone, yet End::Zone still goes on to the next one, at 29.
  f.con.printText("ENERGY SHIELDS", End::Zone);  // 14 characters: a whole zone
  EXPECT_EQ(f.col(), 29);
  f.con.printText("A", End::Zone);
  EXPECT_EQ(f.col(), 43);
  f.con.printText("B", End::Zone);
  EXPECT_EQ(f.col(), 57);
  f.con.printText("C", End::Zone);  // from column 58 the next zone would not fit
  EXPECT_EQ(f.rowNo(), 2);
  EXPECT_EQ(f.col(), 1);
  // An empty text still moves to the next zone, and the one starting at column 57 can be reached
  // from column 56.
  f.con.locate(5, 56);
  f.con.printText("", End::Zone);
  EXPECT_EQ(f.col(), 57);
}

TEST(ConsoleOutput, OutputScrollsRowsOneToTwentyFourAndLeavesRow25Alone) {
  Fixture f;
  for (int k = 1; k <= 30; ++k) f.con.line("LINE", k);
  EXPECT_EQ(f.row(1), "LINE 8");
  EXPECT_EQ(f.row(23), "LINE 30");
  EXPECT_EQ(f.row(24), "");
  EXPECT_EQ(f.row(25), "");
  EXPECT_EQ(f.rowNo(), 24);
}

TEST(ConsoleOutput, ColoursBlinkAndClearing) {
  Fixture f;
  // A foreground of 16 or more means blinking: 26 is 16 + 10, so the cell gets colour 10 and the
  // blink flag.
  f.con.setColor(26, 0);
  f.con.printText("X", End::None);
  const terminal::Cell& c = f.con.screen().at(1, 1);
  EXPECT_EQ(c.fg, 10);
  EXPECT_TRUE(c.blink);
  f.con.setColor(9, 0);
  f.con.clearScreen();
  EXPECT_EQ(f.con.screen().at(1, 1).code, ' ');
  // Clearing reaches row 25 too, which scrolling leaves alone, and gives the blank cells the
  // current colour.
  EXPECT_EQ(f.con.screen().at(25, 80).fg, 9);
  EXPECT_FALSE(f.con.screen().at(1, 1).blink);
  f.con.locate(4, 5, 0);
  EXPECT_FALSE(f.con.screen().cursorVisible);
}

TEST(ConsoleOutput, WidthChangeClearsAndWrapsAtTheNewWidth) {
  Fixture f;
  f.con.printText("old");
  f.con.setWidth(40);
  EXPECT_EQ(f.row(1), "");
  // The first 40 characters land on row 1, so the width change must also have sent the cursor
  // home.
  f.con.printText(std::string(41, 'y'));
  EXPECT_EQ(f.row(1), std::string(40, 'y'));
  EXPECT_EQ(f.row(2), "y");
  f.con.setWidth(40);  // no change: nothing is cleared
  EXPECT_EQ(f.row(1), std::string(40, 'y'));
}

struct NumberCase {
  const char* typed;
  float value;
};

TEST(ConsoleInput, ReadsNumbersAsTyped) {
  // Blanks and Tabs are skipped even between digits. A missing part counts as zero: "1E" is 1 and
  // "E5" is 0. D serves as an exponent letter like E, and a value too small for a float becomes 0.
  const NumberCase cases[] = {
      {"", 0},        {"   ", 0},     {"1 5", 15},    {"-", 0},       {".", 0},
      {"1E", 1},      {"+3.5", 3.5f}, {"2D2", 200},   {"1e-50", 0},   {"\t7\t", 7},
      {"-.5", -0.5f}, {"E5", 0},      {"1.5E+1", 15}, {"0012", 12},   {"8.9999", 8.9999f},
  };
  for (const NumberCase& c : cases) {
    Fixture f;
    // No second line is queued, so a case wrongly rejected runs out of keys and throws instead of
    // passing.
    f.term.line(c.typed);
    EXPECT_EQ(f.con.readNumber(), c.value) << '"' << c.typed << '"';
    // The expected echo is trimmed because row() trims too; the question mark stops that loop when
    // nothing was typed.
    std::string echo = std::string("? ") + c.typed;  // a Tab echoes as a blank
    for (char& ch : echo) ch = ch == '\t' ? ' ' : ch;
    while (echo.back() == ' ') echo.pop_back();
    EXPECT_EQ(f.row(1), echo) << c.typed;
  }
}

TEST(ConsoleInput, RejectedNumbersAreAskedAgain) {
  for (const char* bad : {"15A", "1,5", "&H10", "1.5.2", "--1", "1E5E5", "%", "\"1\""}) {
    Fixture f;
    f.term.line(bad);
    f.term.line("3");
    EXPECT_EQ(f.con.readNumber(), 3) << bad;
    EXPECT_EQ(f.row(2), "?Redo from start") << bad;
    EXPECT_EQ(f.row(3), "? 3") << bad;
  }
}

TEST(ConsoleInput, OverflowIsReportedBeforeTheRedo) {
  // The largest float is about 3.4E38. Plain digits overflow just as an exponent does, and the
  // extra message moves "?Redo from start" down to row 3.
  for (const char* huge : {"1E39", "-4E38", "99999999999999999999999999999999999999999"}) {
    Fixture f;
    f.term.line(huge);
    f.term.line("1");
    EXPECT_EQ(f.con.readNumber(), 1);
    EXPECT_EQ(f.row(2), "Overflow") << huge;
    EXPECT_EQ(f.row(3), "?Redo from start");
  }
  Fixture f;  // the largest binary32 value is still a number
  f.term.line("3.4028235E38");
  EXPECT_EQ(f.con.readNumber(), 3.4028235e38f);
}

TEST(ConsoleInput, ReadsTextsWithQuotesAndTheCommaRule) {
  struct TextCase {
    const char* typed;
    const char* text;  // nullptr: rejected
  };
  // Blanks around a text are dropped, but those inside quotes stay. A comma is refused outside
  // quotes, as is anything but blanks after a closing quote. A quote left open ends with the line.
  const TextCase cases[] = {
      {" yes", "yes"},      {"a,b", nullptr},    {"\"a,b\"", "a,b"}, {"\"abc\"  ", "abc"},
      {"\"abc\"x", nullptr}, {"\"abc", "abc"},    {"no  ", "no"},     {"", ""},
      {"  \" x \"", " x "}, {"tab\there", "tab\there"},
  };
  for (const TextCase& c : cases) {
    Fixture f;
    f.term.line(c.typed);
    // Queued for every case, but read only when the first line is rejected.
    f.term.line("ok");
    const std::string got = f.con.readText();
    if (c.text) {
      EXPECT_EQ(got, c.text) << c.typed;
    } else {
      EXPECT_EQ(got, "ok") << c.typed;
      EXPECT_EQ(f.row(2), "?Redo from start");
    }
  }
}

TEST(ConsoleInput, APromptTextIsRepeatedAfterARejectedLine) {
  Fixture f;
  f.term.line("a,b");
  f.term.line("");
  // The first prompt starts at column 10, hence the nine blanks in row 1; the repeated one starts
  // at column 1.
  f.con.locate(1, 10);
  f.con.readText("Hit the ENTER key");
  EXPECT_EQ(f.row(1), "         Hit the ENTER key? a,b");
  EXPECT_EQ(f.row(2), "?Redo from start");
  EXPECT_EQ(f.row(3), "Hit the ENTER key?");
}

TEST(ConsoleInput, EditingCapsLockAndLimits) {
  Fixture f;
  f.con.setCapsLock(true);
  // Backspace removes the B, and Caps Lock changes only letters, so the 1 stays.
  f.term.type("ab\bc1");
  f.term.line("");
  EXPECT_EQ(f.con.readText(), "AC1");
  EXPECT_EQ(f.row(1), "? AC1");

  f.con.setCapsLock(false);
  // Characters past the 255th are dropped without rejecting the line.
  f.term.type(std::string(300, 'z'));
  f.term.line("");
  EXPECT_EQ(f.con.readText().size(), 255u);

  // Of the control characters only the Tab is kept in the text.
  f.term.type("\x01\x1b\x7f" "q\t!");
  f.term.line("");
  EXPECT_EQ(f.con.readText(), "q\t!");
}

TEST(ConsoleInput, BackspaceStepsBackAcrossAWrappedRow) {
  Fixture f;
  f.con.locate(5, 75);
  // The prompt takes columns 75 and 76, 1 to 4 fill the row, and 5 and 6 wrap. The third Backspace
  // must therefore erase the 4 at the end of row 5.
  f.term.type("123456\b\b\b");
  f.term.line("");
  EXPECT_EQ(f.con.readText(), "123");
  EXPECT_EQ(f.row(5).substr(74), "? 123");
  EXPECT_EQ(f.row(6), "");
}

TEST(ConsoleInput, SecretLinesEchoStars) {
  Fixture f;
  f.term.line("Sword");
  EXPECT_EQ(f.con.readText("", true), "Sword");
  EXPECT_EQ(f.row(1), "? *****");
}

TEST(ConsoleInput, FunctionKeysTypeTheirTextsAtLineInput) {
  Fixture f;
  f.con.setFunctionKey(7, "1\r");
  // If F1 did type its text, the line would read "LIST 1" and be rejected.
  f.con.setFunctionKey(1, "LIST ");
  f.term.push(terminal::Key::function(1));  // F1-F6 type nothing
  f.term.push(terminal::Key::function(7));
  EXPECT_EQ(f.con.readNumber(), 1);
  EXPECT_EQ(f.row(1), "? 1");
}

TEST(ConsoleInput, TheTitleKeyWaitReturnsKeysAsText) {
  Fixture f;
  f.term.push(terminal::Key::function(7));
  f.term.type("a ");
  // A function key comes back as two characters, the first a NUL. The string is built from a list
  // because a plain literal would end at that NUL.
  EXPECT_EQ(f.con.pollKey(), std::string({'\0', static_cast<char>(65)}));
  EXPECT_EQ(f.con.pollKey(), "a");
  EXPECT_EQ(f.con.pollKey(), " ");
  EXPECT_THROW(f.con.pollKey(), console::InputClosed);
}

// Any byte stream at a prompt gets the console's own answer and never puts a
// raw control byte on the screen.
TEST(ConsoleInput, HostileBytesNeverReachTheScreenRaw) {
  std::string noise(10000, 'x');
  for (int b = 0; b < 256; ++b) noise += static_cast<char>(b);
  noise += "\x1b[31m\x1b]0;title\x07\x1b[M   \x1b";
  // One decoder takes all the bytes, since an escape sequence spans several calls and many bytes
  // yield no key yet.
  terminal::KeyDecoder decoder;
  Fixture f;
  for (char ch : noise)
    if (auto k = decoder.feed(static_cast<std::uint8_t>(ch))) f.term.push(*k);
  // Ends whatever line the noise left open, so that the 5 stands on a line of its own.
  f.term.line("");
  f.term.line("5");
  // The bytes hold line ends, so several lines reach readNumber; every one is
  // answered and the game gets a number in the end.
  for (int k = 0; k < 10; ++k) {
    (void)f.con.readNumber();
    // Another call with no keys left would throw InputClosed.
    if (f.term.empty()) break;
  }
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const std::uint8_t code = f.con.screen().at(r, c).code;
      EXPECT_TRUE(code >= 32 && code != 127) << "row " << r << " col " << c << " code " << int(code);
    }
}

TEST(ConsoleInput, EndOfInputThrowsInputClosed) {
  Fixture f;
  // Without Enter the digits are not a line, so they are not returned as 12.
  f.term.type("12");
  EXPECT_THROW(f.con.readNumber(), console::InputClosed);
}

}  // namespace
