// The key history a replay is made from: the keys as typed from the game's
// title on (function keys and Backspace included, keys that change nothing
// anywhere left out); placeholders for secret lines; nothing at all for a game
// that types too much.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "endings/ending_play.h"
#include "frame/console.h"
#include "game/startup.h"
#include "support/test_game.h"

namespace {

using console::KeyHistory;
using Entry = KeyHistory::Entry;
using Kind = KeyHistory::Entry::Kind;
using terminal::Key;

Entry ch(char c) { return {Kind::Char, static_cast<std::uint8_t>(c)}; }
const Entry kEnter{Kind::Enter, 0};
const Entry kBack{Kind::Backspace, 0};
const Entry kSecret{Kind::Secret, 0};
const Entry kWrong{Kind::WrongSecret, 0};

TEST(KeyHistory, KeepsTheKeysAsTyped) {
  testing_support::TestGame t;
  engine::setGameKeys(t.con);
  t.term.type("1x\b");
  t.term.push(Key::ignored());        // a cursor key: changes nothing
  t.term.push(Key::ch(0x1B));         // nor does Escape at line input
  t.term.push(Key::function(3));      // F1-F6 type nothing during play, but are kept
  t.term.push(Key::ch('\t'));
  t.term.push(Key::ch(0xB3));
  t.term.line("");
  t.term.push(Key::function(9));      // types "15" and Enter by itself
  t.term.line("7");                   // what the console takes is kept once
  (void)t.con.readText();
  EXPECT_EQ(t.con.readNumber(), 15.0f);
  EXPECT_EQ(t.con.readNumber(), 7.0f);
  const std::vector<Entry> expected = {ch('1'), ch('x'), kBack, {Kind::Function, 3}, ch('\t'), {Kind::Char, 0xB3},
                                       kEnter,  {Kind::Function, 9}, ch('7'), kEnter};
  EXPECT_EQ(t.con.keyHistory().entries(), expected);
  EXPECT_TRUE(t.con.keyHistory().kept());
}

// Of a secret line only its shape is kept: a placeholder for the first
// character the line kept (none when it read as nothing), blanks for the
// others, Backspace and Enter as typed, and commas for a line refused.
TEST(KeyHistory, ASecretLineKeepsOnlyPlaceholdersBackspaceAndEnter) {
  testing_support::TestGame t;
  engine::setGameKeys(t.con);
  t.term.type("AB\bC\n");
  t.term.push(Key::function(9));  // "15" and Enter typed into a secret line
  t.term.type("A,B\n\"AB\"X\n  \n");  // refused twice, then blanks only
  EXPECT_EQ(t.con.readText("", true), "AC");
  EXPECT_EQ(t.con.readText("", true), "15");
  EXPECT_EQ(t.con.readText("", true), "");
  const std::vector<Entry> expected = {
      kSecret, kSecret, kBack, ch(' '), kEnter,                       // "AB\bC"
      kSecret, ch(' '), kEnter,                                       // F9's "15"
      ch(','), ch(','), ch(','), kEnter,                              // "A,B"
      ch(','), ch(','), ch(','), ch(','), ch(','), kEnter,            // "\"AB\"X"
      ch(' '), ch(' '), kEnter};                                      // "  "
  EXPECT_EQ(t.con.keyHistory().entries(), expected);
  EXPECT_EQ(t.con.keyHistory().bytes().find_first_of("ABCX15\""), std::string::npos);
}

TEST(KeyHistory, StartsAfreshAtEachTitleAndHidesThePassword) {
  testing_support::TestGame t;
  testing_support::queueStartOfGame(t, 2, "SWORDFISH");
  t.term.line("99");  // the keyboard goes after this command
  t.run();
  std::string expected = std::string(" 2\r") + std::string(1, '\0') + std::string(8, ' ') + "\rN\r99\r";
  EXPECT_EQ(t.con.keyHistory().bytes(), expected);

  t.term.type(" ");
  ASSERT_EQ(t.step(engine::Entry::StartUp), engine::Entry::GenerateGalaxy);
  EXPECT_EQ(t.con.keyHistory().bytes(), " ");
}

TEST(KeyHistory, MarksASelfDestructEntryThatDidNotMatchThePassword) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "right password" : "wrong password");
    endings_test::Play p;
    endings_test::choosePassword(p.s(), "PW");
    p.term.line(right ? "PW" : "PX");
    p.run(engine::Entry::SelfDestruct);
    const Entry hidden = right ? kSecret : kWrong;
    const std::vector<Entry> expected = {hidden, ch(' '), kEnter};
    std::vector<Entry> got = p.con.keyHistory().entries();
    got.resize(expected.size());
    EXPECT_EQ(got, expected);
  }
}

TEST(KeyHistory, AGameThatTypesTooMuchKeepsNoneUntilTheNextTitle) {
  KeyHistory h;
  for (std::size_t k = 0; k < KeyHistory::kMostBytes; ++k) h.record(Key::ch('7'), false, {});
  EXPECT_TRUE(h.kept());
  EXPECT_EQ(h.bytes().size(), KeyHistory::kMostBytes);
  h.record(Key::enter(), false, {});
  EXPECT_FALSE(h.kept());
  EXPECT_EQ(h.bytes(), "");
  h.record(Key::ch('7'), false, {});
  EXPECT_EQ(h.bytes(), "");
  h.restart();
  h.record(Key::ch('7'), false, {});
  EXPECT_TRUE(h.kept());
  EXPECT_EQ(h.bytes(), "7");
}

TEST(KeyHistory, RestoresOnlyWhatAHistoryCanHold) {
  KeyHistory h;
  EXPECT_TRUE(h.restore(std::string("1\r\0\x01\b\t\x17\x1A\xFF", 9), true));
  EXPECT_EQ(h.entries().size(), 9u);
  for (const std::string& bad : {std::string("\x02"), std::string("\x1B"), std::string("\x7F"),
                                 std::string("\x10"), std::string("\x1E")}) {
    EXPECT_FALSE(h.restore(bad, true)) << static_cast<int>(bad[0]);
  }
  EXPECT_FALSE(h.restore("1", false));  // a history not kept holds nothing
  EXPECT_FALSE(h.restore(std::string(KeyHistory::kMostBytes + 1, '1'), true));
  EXPECT_EQ(h.entries().size(), 9u);  // a refused history changes nothing
}

}  // namespace
