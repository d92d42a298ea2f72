// Bytes from a pipe or a terminal turned into keys: line ends, Backspace,
// UTF-8 characters as PC codes, and the function keys of common terminals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace {

using terminal::Key;

std::vector<Key> decode(const std::string& bytes) {
  terminal::KeyDecoder d;
  std::vector<Key> keys;
  for (char c : bytes)
    if (auto k = d.feed(static_cast<std::uint8_t>(c))) keys.push_back(*k);
  return keys;
}

TEST(KeyDecoder, TurnsByteSequencesIntoKeys) {
  struct Case {
    const char* bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a\n", {Key::ch('a'), Key::enter()}},
      {"\r\n\r", {Key::enter(), Key::enter()}},  // CR LF is one line end, a lone CR another
      {"\n\n", {Key::enter(), Key::enter()}},
      {"\x7f\x08\t", {Key::backspace(), Key::backspace(), Key::ch(9)}},
      {"\xc3\xa9", {Key::ch(0x82)}},              // é is PC 130
      {"\xe2\x95\x94", {Key::ch(201)}},           // a box corner
      {"\xff" "b", {Key::ch('b')}},               // an invalid byte is dropped
      {"\x1bOP\x1b[21~", {Key::function(1), Key::function(10)}},
      {"\x1b[18~\x1b[19~\x1b[20~", {Key::function(7), Key::function(8), Key::function(9)}},
      {"\x1b[[A\x1b[[E", {Key::function(1), Key::function(5)}},  // the Linux console
      {"\x1b[A\x1b[1;5C", {Key::ignored(), Key::ignored()}},       // cursor keys
      {"\x1b" "x", {Key::ch('x')}},                                // a lone ESC
      {"\x01\x1f", {Key::ignored(), Key::ignored()}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes;
}

// Only a wait that ends tells an Escape key from the start of a sequence: a
// lone ESC is then the key itself, any other unfinished sequence is dropped.
TEST(KeyDecoder, AWaitThatEndsMakesALoneEscapeTheEscapeKey) {
  terminal::KeyDecoder d;
  EXPECT_FALSE(d.expire());
  EXPECT_FALSE(d.feed(0x1B));
  EXPECT_EQ(d.expire(), Key::ch(0x1B));
  EXPECT_FALSE(d.feed(0x1B));
  EXPECT_FALSE(d.feed('['));
  EXPECT_FALSE(d.feed('1'));
  EXPECT_FALSE(d.expire());
  EXPECT_EQ(d.feed('A'), Key::ch('A'));
}

}  // namespace
