// The records of the captain's log: every kind of game round-trips through
// its line; a line that is cut short, altered, foreign, junk or huge is never
// taken for a record; a record cannot be made of values no game has, so no
// field can carry anything else (the password above all); the typed keys
// survive their escaping whatever they are.
#include "log/captains_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/log_records.h"

namespace {

using app::Ending;
using app::FinishedGame;
using app::LineKind;
using app::LoggedKey;
using testing_support::recordOf;
using testing_support::sampleGame;

// Every key a keyboard can type, and both placeholders.
std::vector<LoggedKey> everyKey() {
  std::vector<LoggedKey> keys;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int c = 0; c < 256; ++c) keys.push_back(LoggedKey::ch(static_cast<std::uint8_t>(c)));
  keys.push_back({LoggedKey::Kind::Enter, 0});
  keys.push_back({LoggedKey::Kind::Backspace, 0});
  for (int f = 1; f <= 10; ++f) keys.push_back({LoggedKey::Kind::Function, static_cast<std::uint8_t>(f)});
  keys.push_back(LoggedKey::secret());
  keys.push_back(LoggedKey::wrongSecret());
  return keys;
}

// The line with its checksum made to match again, to reach the checks behind it.
std::string resealed(std::string line) {
  // The checksum is the last field. It is computed over everything before it, including the tab
  // that separates it, so the cut is made just after the last tab. The new sum is the first 16 hex
  // digits of the SHA-256 of what is left.
  const std::size_t sum = line.rfind('\t') + 1;
  line.resize(sum);
  return line + common::toHex(common::sha256(line)).substr(0, 16);
}

// Splits at each tab and keeps empty fields, so a line with 14 tabs gives 15 fields and an index
// here is the field's place in the line, the tag being 0.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    f.push_back(line.substr(start, tab - start));
  f.push_back(line.substr(start));
  return f;
}

// Undoes fieldsOf as long as the first field is not empty: a tab is written only once the line
// holds some text, so an empty first field would lose its tab. The lists passed here start with
// the tag.
std::string joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
  return line;
}

TEST(CaptainsLog, EveryKindOfGameRoundTripsThroughItsLine) {
  std::vector<FinishedGame> games;
  // Casting the counter covers the endings only while their values run from 0 to kEndingCount - 1
  // without gaps.
  for (int e = 0; e < app::kEndingCount; ++e) {
    FinishedGame g = sampleGame();
    g.ending = static_cast<Ending>(e);
    games.push_back(g);
  }
  FinishedGame won = sampleGame();
  won.ending = Ending::Victory;
  won.shortVersion = true;
  won.daily = true;
  won.seed = 20150;
  // The float nearest 2513.3 is 2513.300048828125, so the difference is 13.300048828125, which is
  // expected below as 13.30005.
  won.stardatesUsed = 2513.3f - 2500.0f;  // stray digits, as the game prints them
  // With 21 at the start, a plain subtraction would give 23 destroyed. The record is expected to
  // say 21, as a line with more destroyed than there were at the start is refused.
  won.zargothsLeft = -2;                   // a supernova took more than were left
  won.rating = 1.234568e7f;
  won.document = common::sha256("THE RULES OF PLAY");
  won.keys = everyKey();
  games.push_back(won);
  FinishedGame backInTime = sampleGame();
  backInTime.stardatesUsed = -4.999023f;
  backInTime.rating.reset();
  backInTime.keys.clear();
  backInTime.seed = 0;
  // An offset west of UTC that is not a whole number of hours: -34200 seconds, or -09:30, so both
  // the sign and the minutes have to survive.
  backInTime.utcOffset = -(9 * 3600 + 30 * 60);
  games.push_back(backInTime);
  // The second format: the game's id after the tag, a terminal's and a
  // browser's.
  for (const char* id : {"0123456789abcdef", "m4x1k2-3zq9a8b7c6"}) {
    FinishedGame withId = sampleGame();
    withId.game = id;
    games.push_back(withId);
  }

  for (const FinishedGame& g : games) {
    const app::LogRecord r = recordOf(g);
    const std::string line = app::formatLine(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The first format has 15 fields, tag and checksum included. The id adds one right after the
    // tag and moves every later field up by one.
    EXPECT_EQ(fieldsOf(line).size(), g.game.empty() ? 15u : 16u) << line;
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the line's prefix.
    EXPECT_EQ(line.rfind(g.game.empty() ? std::string("DZLOG1\t") : "DZLOG2\t" + g.game + "\t", 0), 0u) << line;
    const app::ParsedLine back = app::parseLine(line);
    ASSERT_EQ(back.kind, LineKind::Record) << back.reason << "\n" << line;
    EXPECT_EQ(back.record, r);
    // Equal records are not enough: writing the parsed record again must give the same bytes, so a
    // value has one spelling in the log.
    EXPECT_EQ(app::formatLine(back.record), line);
  }

  // The values as the log shows them.
  const app::LogRecord w = recordOf(won);
  EXPECT_EQ(w.time, "2025-03-01T14:03:07+01:00");
  EXPECT_EQ(w.stardatesUsed, "13.30005");  // the game's own number format
  EXPECT_EQ(w.rating, "1.234568E+07");
  EXPECT_EQ(w.zargothsDestroyed, 21);
  EXPECT_EQ(w.zargothsStart, 21);
  EXPECT_EQ(app::unescapeKeys(w.keys).value(), everyKey());
  const app::LogRecord lost = recordOf(sampleGame());
  EXPECT_EQ(lost.rating, "-4440");
  EXPECT_EQ(lost.zargothsDestroyed, 7);
  // The expected text ends with the tab before the checksum, so the comparison fixes the order and
  // spelling of the fields and leaves the sum out.
  const std::string fields = "DZLOG1\t2025-03-01T14:03:07+01:00\t1.0.0\tregular\t4711\t-\tdestroyed\t12.5\t30\t7\t21\t-4440\t-\t 2\\n\t";
  EXPECT_EQ(app::formatLine(lost).substr(0, fields.size()), fields);
}

TEST(CaptainsLog, EachEndingHasItsOwnWord) {
  std::set<std::string_view> words;
  for (int e = 0; e < app::kEndingCount; ++e) {
    const std::string_view w = app::endingWord(static_cast<Ending>(e));
    // insert reports false in second when the word is already in the set, which is how two endings
    // sharing a word would show.
    EXPECT_TRUE(words.insert(w).second) << w;
    EXPECT_EQ(app::endingNamed(w), static_cast<Ending>(e));
  }
  EXPECT_EQ(app::endingWord(Ending::SelfDestruct), "self-destruct");
  EXPECT_FALSE(app::endingNamed("VICTORY"));
  EXPECT_FALSE(app::endingNamed(""));
}

TEST(CaptainsLog, KeysEscapeToPrintableTextAndOnlyThatTextReadsBack) {
  const std::string text = app::escapeKeys(everyKey());
  // Bytes from 128 up fail this whether char is signed or not: they are negative and below 32, or
  // else above 126.
  for (char c : text) EXPECT_TRUE(c >= 32 && c < 127) << static_cast<int>(c);
  EXPECT_EQ(app::unescapeKeys(text).value(), everyKey());
  EXPECT_EQ(app::escapeKeys({LoggedKey::ch('A'), LoggedKey::ch('\\'), {LoggedKey::Kind::Enter, 0},
                             {LoggedKey::Kind::Function, 10}, LoggedKey::secret(), {LoggedKey::Kind::Backspace, 0},
                             LoggedKey::ch(0xC9), LoggedKey::ch('\t')}),
            "A\\\\\\n\\F10\\*\\b\\xc9\\t");
  // What escapeKeys never writes.
  for (const char* bad : {"\\", "A\\", "\\x4", "\\x41", "\\x09", "\\xC9", "\\F11", "\\F00", "\\F7", "\\q", "A\tB",
                          "\x80", "\x01"})
    EXPECT_FALSE(app::unescapeKeys(bad)) << bad;
}

TEST(CaptainsLog, DamagedLinesAreNeverTakenForRecords) {
  FinishedGame g = sampleGame();
  g.document = common::sha256("DOC");
  const std::string line = app::formatLine(recordOf(g));
  ASSERT_EQ(app::parseLine(line).kind, LineKind::Record);

  // Cut short anywhere, or any one byte changed.
  for (std::size_t n = 0; n < line.size(); ++n) EXPECT_NE(app::parseLine(line.substr(0, n)).kind, LineKind::Record) << n;
  for (std::size_t k = 0; k < line.size(); ++k) {
    std::string altered = line;
    // The replacement differs from the byte it replaces, even where that is a Z. It also turns the
    // tag's digit into a letter, so the line counts as damaged; another digit there, as in DZLOG9,
    // would make it foreign.
    altered[k] = altered[k] == 'Z' ? 'Y' : 'Z';
    EXPECT_EQ(app::parseLine(altered).kind, LineKind::Damaged) << k;
  }
  // A line of another format of the log is told apart from damage.
  EXPECT_EQ(app::parseLine("DZLOG9\tanything\tat all").kind, LineKind::Foreign);
  // The explicit length keeps the zero bytes, which would otherwise end the string. The literal is
  // split after \x7f because the E that follows is a hex digit and would be read as part of the
  // escape.
  for (const std::string& junk : {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), std::string("DZLOG"),
                                  std::string("DZLOG2"), std::string("DZLOGX\t1"), std::string("\t\t\t"),
                                  std::string(200, '\0'), line + "\t", line + " ",
                                  line.substr(0, 20) + std::string(app::kMaxLineLength, 'k')})
    EXPECT_EQ(app::parseLine(junk).kind, LineKind::Damaged);

  // Each field is checked even when the checksum has been made to match.
  struct Case {
    std::size_t field;
    std::string value;
  };
  // The indexes are those of the first format. Some values are wrong only beside another field or
  // in their spelling: 22 destroyed is more than the 21 at the start, 0815 has a leading zero, and
  // 12.50 is not how the game's number format writes 12.5.
  const Case cases[] = {
      {1, "2025-02-30T14:03:07+01:00"}, {1, "yesterday"}, {2, "1.0.0-ZEBRA"}, {2, ""},
      {3, "long"},       {4, "65536"},  {4, "0815"},      {5, "no"},   {6, "quit"},
      {7, "12.50"},      {7, "12,5"},   {7, " 12.5"},     {8, "thirty"},
      {9, "22"},         {9, "-1"},     {10, "10000"},    {11, "ZEBRA"}, {11, "-4440.0"},
      {12, "ZEBRA"},     {12, std::string(64, 'A')}, {13, "Z\\qEBRA"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> f = fieldsOf(line);
    f[c.field] = c.value;
    // Without a matching checksum each of these lines would be refused for its sum, and the check
    // of the field itself would go untested.
    const app::ParsedLine p = app::parseLine(resealed(joined(f)));
    EXPECT_EQ(p.kind, LineKind::Damaged) << c.field << " = " << c.value;
    EXPECT_FALSE(p.reason.empty());
  }
  std::vector<std::string> extra = fieldsOf(line);
  // Inserted before the checksum, which stays last for resealed to replace. The line then has 16
  // fields under the tag of the format that has 15.
  extra.insert(extra.end() - 1, "ZEBRA");
  EXPECT_EQ(app::parseLine(resealed(joined(extra))).kind, LineKind::Damaged);

  // The second format's id is checked too, and a line of either format with
  // the other's fields is no record.
  g.game = "0123456789abcdef";
  const std::vector<std::string> withId = fieldsOf(app::formatLine(recordOf(g)));
  // Shows that taking the line apart, joining it and sealing it again still gives a record, so the
  // refusals below come from the changed field alone.
  ASSERT_EQ(app::parseLine(resealed(joined(withId))).kind, LineKind::Record);
  for (const std::string& id : {std::string(), std::string("0123456789ABCDEF"), std::string("a b"), std::string(33, 'a')}) {
    std::vector<std::string> f = withId;
    f[1] = id;
    EXPECT_EQ(app::parseLine(resealed(joined(f))).kind, LineKind::Damaged) << id;
  }
  std::vector<std::string> noId = withId;
  // Leaves 15 fields under the second format's tag; the case after it puts 16 under the first's.
  // The number of fields has to fit the tag.
  noId.erase(noId.begin() + 1);
  EXPECT_EQ(app::parseLine(resealed(joined(noId))).kind, LineKind::Damaged);
  std::vector<std::string> idInTheFirst = withId;
  idInTheFirst[0] = "DZLOG1";
  EXPECT_EQ(app::parseLine(resealed(joined(idInTheFirst))).kind, LineKind::Damaged);
}

TEST(CaptainsLog, RecordsAreMadeOnlyOfValuesAGameCanHave) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each one spoils a
    // single value of a fresh sample game, so a refusal can be put down to that value.
    void (*change)(FinishedGame&);
  };
  const Case cases[] = {
      {"a release that is not digits and dots", [](FinishedGame& g) { g.release = "ZEBRA"; }},
      {"a release with a word after it", [](FinishedGame& g) { g.release = "1.0.0 ZEBRA"; }},
      {"no release", [](FinishedGame& g) { g.release.clear(); }},
      {"stardates that are not a number", [](FinishedGame& g) { g.stardatesUsed = std::nanf(""); }},
      {"an endless rating", [](FinishedGame& g) { g.rating = INFINITY; }},
      {"a fraction of a ZARGOTH", [](FinishedGame& g) { g.zargothsLeft = 3.5f; }},
      {"an impossible starting force", [](FinishedGame& g) { g.zargothsStart = 10000; }},
      {"a function key no keyboard has", [](FinishedGame& g) { g.keys = {{LoggedKey::Kind::Function, 11}}; }},
      {"a time outside the calendar", [](FinishedGame& g) { g.endedAt = 400000000000; }},
  };
  for (const Case& c : cases) {
    FinishedGame g = sampleGame();
    c.change(g);
    const app::Result<app::LogRecord> r = app::makeRecord(g);
    EXPECT_FALSE(r) << c.name;
    // EXPECT_FALSE does not stop the test, so the error is read only when there is one.
    if (!r) {
      EXPECT_EQ(r.error().find('\n'), std::string::npos);
    }
  }
}

TEST(CaptainsLog, AGameWithTooManyKeysIsLoggedWithoutItsReplay) {
  FinishedGame g = sampleGame();
  // A 7 escapes to one character, so this many keys fill the limit exactly and are still kept.
  g.keys.assign(app::kMaxKeysText, LoggedKey::ch('7'));
  EXPECT_EQ(recordOf(g).keys.size(), app::kMaxKeysText);
  EXPECT_EQ(app::parseLine(app::formatLine(recordOf(g))).kind, LineKind::Record);
  g.keys.back() = {LoggedKey::Kind::Enter, 0};  // two characters of text: one too many
  const app::LogRecord r = recordOf(g);
  // The replay is dropped whole, not cut to fit, and the rest of the record stays as it was.
  EXPECT_FALSE(r.hasReplay());
  EXPECT_EQ(r.rating, "-4440");
}

TEST(CaptainsLog, BestRatingsRankHighestFirstAndTheOlderOfEqualOnes) {
  const std::vector<std::optional<float>> ratings = {-5000, 2000, std::nullopt, 2000, 1.5e7f, -4440, 0};
  // The results are positions in the list, which runs from oldest to newest: 1.5e7 is at 4, the
  // two 2000s at 1 and 3, then 0, -4440 and -5000. Position 2 has no rating and is left out. With
  // a limit of 2, the tie is cut in favour of position 1.
  EXPECT_EQ(app::bestRatings(ratings, 10), (std::vector<std::size_t>{4, 1, 3, 6, 5, 0}));
  EXPECT_EQ(app::bestRatings(ratings, 2), (std::vector<std::size_t>{4, 1}));
  EXPECT_TRUE(app::bestRatings({std::nullopt}, 10).empty());
}

}  // namespace
