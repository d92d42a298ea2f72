// A shared game's replay code: every value and every kind of key comes back
// from it as the log had them, a damaged, cut or foreign code is refused
// with its reason and never read further, a long game's code stays short
// enough to paste, and the result line says how the game went.
#include "replays/share_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/base64url.h"
#include "common/sha256.h"
#include "support/log_records.h"
#include "support/test_game.h"

namespace {

using app::LoggedKey;

// Every key the log can hold, once each.
std::vector<LoggedKey> everyKey() {
  std::vector<LoggedKey> keys;
  // The counter is an int because a std::uint8_t wraps from 255 to 0 and would never reach 256.
  for (int c = 0; c < 256; ++c) keys.push_back(LoggedKey::ch(static_cast<std::uint8_t>(c)));
  for (auto kind : {LoggedKey::Kind::Enter, LoggedKey::Kind::Backspace, LoggedKey::Kind::Secret,
                    LoggedKey::Kind::WrongSecret})
    keys.push_back({kind, 0});
  // A function key carries its number in the second field, 1 to 10, where the kinds above leave it
  // 0. With the 256 characters and those four kinds the list holds 270 keys.
  for (std::uint8_t f = 1; f <= 10; ++f) keys.push_back({LoggedKey::Kind::Function, f});
  return keys;
}

// A game with these keys and fixed values for the release and seed; the fields left alone keep
// their defaults, so a test sets only what it is about. The seed is the one header() below writes
// out by hand.
app::SharedGame sharedGame(const std::vector<LoggedKey>& keys) {
  app::SharedGame g;
  g.release = "1.0.0";
  g.seed = 4711;
  g.keys = app::escapeKeys(keys);
  return g;
}

bool onlyCodeCharacters(const std::string& code) {
  return std::all_of(code.begin(), code.end(), [](char c) { return common::isBase64UrlCharacter(c); });
}

TEST(ShareCode, EveryValueAndEveryKindOfKeyComesBackFromTheCode) {
  const std::string digest = common::toHex(common::sha256("THE RULES OF PLAY\n"));
  std::vector<app::SharedGame> games;
  // The short lists matter as much as the full one: one key is an odd count of steps and needs a
  // filler step to complete its byte, while two keys fill a byte exactly.
  for (const std::vector<LoggedKey>& keys :
       {everyKey(), {LoggedKey::ch('1')}, {LoggedKey::ch('1'), {LoggedKey::Kind::Enter, 0}}}) {
    // The bits of the variant switch the short version, the daily game and the document on and
    // off, in all eight combinations. Variant 6, which is 4 + 2, is a daily game with a document.
    // From 4 up the numbers are large too, so fields of both extremes sit next to the keys.
    for (int variant = 0; variant < 8; ++variant) {
      app::SharedGame g = sharedGame(keys);
      g.shortVersion = variant & 1;
      g.daily = variant & 2;
      if (variant & 4) g.document = digest;
      // The two ends of 16 bits. A byte dropped or a sign extended on the way through the code
      // would change 65535, as it would the outcome below, whose top bit is set.
      g.seed = variant < 4 ? 0 : 65535;
      g.outcome = variant < 4 ? 0 : 0xFEDCBA98;
      g.release = variant < 4 ? "1.0.0" : "123456789.0.987654321.10";
      games.push_back(g);
    }
  }
  for (const app::SharedGame& g : games) {
    SCOPED_TRACE(g.keys.substr(0, 20) + (g.shortVersion ? " short" : "") + (g.daily ? " daily" : "") + " " +
                 g.document + " " + std::to_string(g.seed));
    const app::Result<std::string> code = app::encodeShareCode(g);
    ASSERT_TRUE(code) << code.error();
    EXPECT_EQ(code->substr(0, 3), "DZ1");
    EXPECT_TRUE(onlyCodeCharacters(code->substr(3))) << *code;
    const app::Result<app::SharedGame> back = app::decodeShareCode(*code);
    ASSERT_TRUE(back) << back.error();
    // Compares the whole game, so a field that the code fails to carry shows up here.
    EXPECT_EQ(*back, g);
  }

  // Codes stay readable by every later release: this one is pinned.
  app::SharedGame pinned;
  pinned.release = "1.0.0";
  pinned.seed = 2024;
  pinned.daily = true;
  pinned.document = digest;
  pinned.outcome = 0x89ABCDEF;
  pinned.keys = " 1\\n\\* \\ny\\n\\F073\\b4\\x82\\n6\\n\\?\\n";
  const std::string pinnedCode =
      "DZ1BgfoiavN7wUxLjAuMI1cLtRY8AzM0ZIeKU-F-SBGFBtFQw_UzpUEI4ZPl42Xwa3K4q7D6k9spq66-y4vngx5Iz8";
  // The round trips above would still pass if the writer and the reader changed together.
  // Comparing with a fixed text catches that: the writer must give these characters, and the
  // reader must take them.
  EXPECT_EQ(app::encodeShareCode(pinned).value(), pinnedCode);
  ASSERT_TRUE(app::decodeShareCode(pinnedCode));
  EXPECT_EQ(app::decodeShareCode(pinnedCode).value(), pinned);

  // A logged game shares what its record holds; one without keys, nothing.
  const app::LogRecord record = testing_support::recordOf(testing_support::sampleGame());
  const app::Result<app::SharedGame> shared = app::sharedGameOf(record);
  ASSERT_TRUE(shared) << shared.error();
  EXPECT_EQ(shared->keys, record.keys);
  EXPECT_EQ(shared->seed, 4711);
  app::LogRecord noKeys = record;
  // Emptying the keys is what makes the record unshareable; the rest of it is the record that was
  // shared just above.
  noKeys.keys.clear();
  EXPECT_FALSE(app::shareCodeOf(noKeys));
}

// The bytes of a code sealed with their true check value, as the writer
// seals them: so a changed field gets past the check to the reading of it.
std::string sealed(const std::string& body) {
  // The hash covers the prefix as well as the body, and its first 8 bytes follow the body before
  // both are encoded as one. The explicit length keeps zero bytes in the digest from ending the
  // string.
  const common::Digest d = common::sha256("DZ1" + body);
  return "DZ1" + common::toBase64Url(body + std::string(reinterpret_cast<const char*>(d.data()), 8));
}

// The fields before the keys: flags, the seed 4711, the outcome's
// fingerprint, the release.
std::string header(char flags, const std::string& release) {
  // The seed is written high byte first: 0x1267 is 4711. The release follows a single byte with
  // its length, so "1.0.0" makes a header of 8 + 5 = 13 bytes.
  return std::string{flags, '\x12', '\x67', 1, 2, 3, 4, static_cast<char>(release.size())} + release;
}

std::string changedAt(std::string code, std::size_t at) {
  // Swapping in A or B always changes the character yet stays within the code's alphabet, so the
  // refusal must come from the check value and not from the character test. The position must lie
  // inside the code.
  code[at] = code[at] == 'A' ? 'B' : 'A';
  return code;
}

TEST(ShareCode, ADamagedCutOrForeignCodeIsRefusedWithItsReason) {
  const std::string valid = *app::encodeShareCode(sharedGame(everyKey()));
  // " 2" and Enter, then the step that ends an odd count.
  const std::string keys = "\xC2\xAF";
  // The control for the sealed rows below: a code built by hand from these helpers is read, so a
  // refusal there is due to the one part that the row changes.
  ASSERT_TRUE(app::decodeShareCode(sealed(header(0, "1.0.0") + keys)));
  std::string badCheck = *common::fromBase64Url(valid.substr(3));
  // The last byte belongs to the check value, so this leaves the body, the length and the alphabet
  // intact.
  badCheck.back() ^= 1;

  // The largest game the limits are tried with: the keys text at its full length, made of a
  // character that takes the most steps, with a long release, a document and both flags. It must
  // fit kMaxCodeLength, which does not count the three characters of the prefix.
  app::SharedGame longest = sharedGame({});
  longest.keys = std::string(app::kMaxKeysText, 'A');
  longest.release = "123456789.123456789.1234";
  longest.document = common::toHex(common::sha256(""));
  longest.shortVersion = longest.daily = true;
  ASSERT_LE(app::encodeShareCode(longest)->size(), 3 + app::kMaxCodeLength);

  // This reason has 46 characters, and the 34 of "darkzone: cannot replay the code: " bring it to
  // exactly 80, the most the loop below allows.
  const std::string notACode = "it is not a replay code (those start with DZ1)";
  const std::string damaged = "it is damaged or cut short";
  // Differs from the reason above in when it is found: a code cut after sealing fails its check
  // and is damaged, while this one is for a code whose check holds but whose fields or keys run
  // out.
  const std::string cut = "it is cut short";
  const std::string tooLong = "it holds more keys than the log keeps";
  struct Case {
    const char* name;
    std::string code;
    std::string reason;  // "" when the code is read
  };
  // The rows go from the outside in: prefix, format, check value, alphabet and length, then sealed
  // codes with one bad field each. In the limit rows a byte \x11 is two one-step keys, so
  // kMaxKeysText / 2 of them reach the limit, and \x1F adds one key and a filler step.
  const Case cases[] = {
      {"nothing", "", notACode},
      {"the prefix alone", "DZ", notACode},
      {"another prefix", "DX1" + valid.substr(3), notACode},
      {"the prefix in lower case", "dz1" + valid.substr(3), notACode},
      {"format 0", "DZ0" + valid.substr(3), notACode},
      {"a newer format", "DZ2" + valid.substr(3), "it comes from a newer release (format 2)"},
      {"a changed first character", changedAt(valid, 3), damaged},
      {"a changed character in the middle", changedAt(valid, valid.size() / 2), damaged},
      {"a changed last character", changedAt(valid, valid.size() - 1), damaged},
      {"a bad check value", "DZ1" + common::toBase64Url(badCheck), damaged},
      {"cut by a character", valid.substr(0, valid.size() - 1), damaged},
      {"cut by four", valid.substr(0, valid.size() - 4), damaged},
      {"cut in half", valid.substr(0, valid.size() / 2), damaged},
      {"cut to its format", "DZ1", damaged},
      {"a plus sign", valid.substr(0, 10) + "+" + valid.substr(10), "it holds a character no code has"},
      {"a blank at the end", valid + " ", "it holds a character no code has"},
      {"a line break at the end", valid + "\n", "it holds a character no code has"},
      {"a letter that is not ASCII", valid.substr(0, 10) + "\xC3\xA9" + valid.substr(12),
       "it holds a character no code has"},
      {"longer than any code", "DZ1" + std::string(app::kMaxCodeLength + 1, 'A'), "it is longer than any code"},
      {"an unknown flag", sealed(header(8, "1.0.0") + keys), "it holds a value no game has"},
      {"a release with two dots together", sealed(header(0, "1..0") + keys), "its release is not digits and dots"},
      {"no release", sealed(header(0, "") + keys), "its release is not digits and dots"},
      {"a release longer than the code", sealed(std::string{0, '\x12', '\x67', 1, 2, 3, 4, '\xC8'} + "1.0.0" + keys), cut},
      {"a digest cut short", sealed(header(4, "1.0.0") + keys), cut},
      {"no keys", sealed(header(0, "1.0.0")), "it holds no keys"},
      {"a key no game reads", sealed(header(0, "1.0.0") + "\xFF\xAA"), "a key in it is not one the game reads"},
      {"a two-step key cut short", sealed(header(0, "1.0.0") + "\x1E"), cut},
      {"a three-step key cut short", sealed(header(0, "1.0.0") + "\xF3"), cut},
      {"as many keys as the log keeps", sealed(header(0, "1.0.0") + std::string(app::kMaxKeysText / 2, '\x11')), ""},
      {"a key beyond the log's limit", sealed(header(0, "1.0.0") + std::string(app::kMaxKeysText / 2, '\x11') + "\x1F"),
       tooLong},
      {"as many keys as the log keeps, each the longest",
       *app::encodeShareCode(longest), ""},
      {"twice the keys the log keeps", sealed(header(0, "1.0.0") + std::string(app::kMaxKeysText, '\x11')), tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const app::Result<app::SharedGame> g = app::decodeShareCode(c.code);
    if (c.reason.empty()) {
      EXPECT_TRUE(g) << g.error();
    } else {
      // Stops the test before error() is asked of a code that was read.
      ASSERT_FALSE(g);
      EXPECT_EQ(g.error(), c.reason);
      // As the program says it, on one line of a terminal.
      EXPECT_LE(std::string("darkzone: cannot replay the code: ").size() + g.error().size(), 80u);
    }
  }
}

TEST(ShareCode, TheResultLineSaysHowTheGameWent) {
  app::FinishedGame lost = testing_support::sampleGame();
  app::FinishedGame won = testing_support::sampleGame();
  won.daily = true;
  won.ending = app::Ending::Victory;
  // The line shows the ZARGOTHS destroyed out of the total, so none left reads 21/21.
  won.zargothsLeft = 0;
  // Shown to one decimal, as 25.3; a whole number such as the 30 it is set against has none.
  won.stardatesUsed = 25.34f;
  won.rating = 1234.5f;
  app::FinishedGame unrated = testing_support::sampleGame();
  unrated.rating.reset();
  unrated.ending = app::Ending::Captured;
  EXPECT_EQ(app::resultLine(testing_support::recordOf(lost)),
            "2025-03-01: destroyed, ZARGOTHS 7/21, stardates 12.5/30, rating -4440");
  EXPECT_EQ(app::resultLine(testing_support::recordOf(won)),
            "2025-03-01 daily: victory, ZARGOTHS 21/21, stardates 25.3/30, rating 1234.5");
  EXPECT_EQ(app::resultLine(testing_support::recordOf(unrated)),
            "2025-03-01: captured, ZARGOTHS 7/21, stardates 12.5/30, no rating");
}

}  // namespace

namespace {

// The first game that ends, as the log records it.
struct FirstRecord : engine::OutcomeSink {
  std::optional<app::LogRecord> record;
  void gameFinished(const engine::Game& g, const engine::Outcome& o) override {
    // Later endings are ignored, so the record stays that of the first game.
    if (record) return;
    const app::Result<app::LogRecord> r = app::recordOfEnding(o, g.con.keyHistory(), {1740834187, 3600}, "1.0.0");
    // A failed ASSERT leaves only this method; the record then stays empty, and the test finds
    // that out after the run.
    ASSERT_TRUE(r) << r.error();
    record = *r;
  }
};

// A captain's long game: the commands and answers of play, line after line,
// some 300 of them, and then the self-destruct.
TEST(ShareCode, ALongGamesCodeStaysShortEnoughToPaste) {
  testing_support::TestGame t;
  t.game.seedOverride = 4;  // a galaxy where these turns keep the ship alive
  FirstRecord sink;
  t.game.outcomes = &sink;
  t.term.type(" ");
  for (const char* line : {"2", "PW", "N"}) t.term.line(line);
  // Each inner list is one turn, a command with the answers it asks for, and has to be typed whole
  // to keep the later lines in step.
  const std::vector<std::vector<const char*>> turns = {
      {"1"}, {"2"}, {"14"}, {"8", "300"}, {"3", "250"}, {"5"}, {"15"}, {"9"}, {"0", "3", "0.2"}, {"1"},
      {"4", "6.5", "N"}, {"2"}, {"0", "7", "0.2"}, {"14"}, {"98"}};
  int typed = 3;
  // The count is looked at only between turns, so no turn is cut short. The 15 turns hold 23
  // lines: 12 rounds bring the count from 3 to 279, and 13 turns more to 300.
  for (std::size_t k = 0; typed < 300; ++k)
    for (const char* line : turns[k % turns.size()]) {
      t.term.line(line);
      ++typed;
    }
  t.term.line("6");
  t.term.line("PW");
  t.run();
  ASSERT_TRUE(sink.record);
  EXPECT_EQ(sink.record->ending, app::Ending::SelfDestruct);
  std::size_t lines = 0;
  // The log writes Enter as a backslash and an n, two characters, hence the step of 2 past each
  // one found.
  for (std::size_t at = 0; (at = sink.record->keys.find("\\n", at)) != std::string::npos; at += 2) ++lines;
  // With the ending, this shows that the script was played through and not cut off by an early
  // loss, which would make the size below prove little.
  EXPECT_GE(lines, 300u);
  const app::Result<std::string> code = app::shareCodeOf(*sink.record);
  ASSERT_TRUE(code) << code.error();
  // Under 5 characters a line for the 302 lines typed, prefix and check value included.
  EXPECT_LT(code->size(), 1500u);
}

}  // namespace
