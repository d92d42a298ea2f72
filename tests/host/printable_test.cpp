// Text from outside shown in a message: printable characters (UTF-8
// included) as they are, every control byte, C1 control and byte of broken
// UTF-8 as \xHH, so a message is always one line that cannot drive the
// terminal.
#include <gtest/gtest.h>

#include "host/printable.h"

namespace {

TEST(Printable, KeepsCharactersAndEscapesControlsAndBrokenBytes) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"/home/ann/.local/state", "/home/ann/.local/state"},
      {"caf\xc3\xa9 \xe2\x95\x90 \xf0\x9f\x9a\x80", "caf\xc3\xa9 \xe2\x95\x90 \xf0\x9f\x9a\x80"},
      {"\x1b]0;X\a\nY", "\\x1b]0;X\\x07\\x0aY"},
      {std::string("a\0b\r\t\x7f", 6), "a\\x00b\\x0d\\x09\\x7f"},
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},           // CSI as a C1 control
      {"\x9b" "31m", "\\x9b31m"},                     // and as a lone byte
      {"\xc3", "\\xc3"},                              // cut short
      {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(app::printable(c.text), c.shown) << c.shown;
}

}  // namespace
