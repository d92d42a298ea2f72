// Format 2 as the game's releases write it, pinned by a save one of them
// wrote (tests/data/saves): the layout of its sections is written out here a
// second time, on its own, and every value the game decodes must be the one
// that layout finds at its place. Two fields swapped in the save's field list
// read each other's values and fail here. The game then plays on from the
// save to the screen it showed when the save was new.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "saves/save_game.h"
#include "support/recorded_game.h"
#include "support/test_game.h"

namespace {

namespace ts = testing_support;

const std::string kFixture = DARKZONE_SOURCE_DIR "/tests/data/saves/format-2-replacement-ship-under-fire";

// The bytes of a section, read in order as format 2 lays them out.
class Layout {
 public:
  explicit Layout(std::string_view bytes) : in_(bytes) {}
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= std::uint32_t{static_cast<std::uint8_t>(take(1)[0])} << (8 * k);
    return v;
  }
  std::uint64_t u64() {
    const std::uint64_t lo = u32();
    return lo | std::uint64_t{u32()} << 32;
  }
  float number() {
    const std::uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  int byte() { return static_cast<std::uint8_t>(take(1)[0]); }
  std::string text() { return std::string(take(u32())); }
  bool atEnd() const { return at_ == in_.size(); }

 private:
  std::string_view take(std::size_t n) {
    if (in_.size() - at_ < n) throw std::runtime_error("past the end of the section");
    const std::string_view out = in_.substr(at_, n);
    at_ += n;
    return out;
  }
  std::string_view in_;
  std::size_t at_ = 0;
};

// The sections of a format-2 file by tag: a 16-byte header (the magic, the
// version, the body's length), the tagged sections, a 32-byte checksum.
std::map<std::string, std::string> sectionsOf(const std::string& file) {
  EXPECT_EQ(file.substr(0, 8), std::string("DZSAVE\n\0", 8));
  Layout head(std::string_view(file).substr(8, 8));
  EXPECT_EQ(head.u32(), 2u);
  EXPECT_EQ(head.u32(), file.size() - 16 - 32);
  std::map<std::string, std::string> out;
  Layout body(std::string_view(file).substr(16, file.size() - 16 - 32));
  while (!body.atEnd()) {
    std::string tag;
    for (int k = 0; k < 4; ++k) tag += static_cast<char>(body.byte());
    out[tag] = body.text();
  }
  return out;
}

// The "GAME" section, field by field as format 2 lays it out, against the
// state it was written from.
void expectGameSection(std::string_view section, const engine::GameState& s) {
  Layout game(section);
  EXPECT_EQ(game.number(), 2.0f);  // the regular version
  EXPECT_EQ(s.gameVersion, engine::GameVersion::Regular);
  EXPECT_EQ(game.number(), s.stardate);
  EXPECT_EQ(game.number(), s.startStardate);
  EXPECT_EQ(game.number(), s.missionYears);
  EXPECT_EQ(game.number(), s.energy);
  EXPECT_EQ(game.number(), s.fullEnergy);
  EXPECT_EQ(game.number(), s.torpedoes);
  EXPECT_EQ(game.number(), s.shieldEnergy);
  EXPECT_EQ(game.byte(), static_cast<int>(s.shields));
  EXPECT_EQ(game.byte(), s.replacementShip);
  for (const engine::Position p : {s.quadrant, s.sector}) {
    EXPECT_EQ(game.number(), p.row);
    EXPECT_EQ(game.number(), p.col);
  }
  EXPECT_EQ(game.byte(), static_cast<int>(s.condition));
  EXPECT_EQ(game.u32(), static_cast<std::uint32_t>(s.conditionColour));
  EXPECT_EQ(game.number(), s.arrived ? -1.0f : s.command);  // -1 once arrived since
  EXPECT_EQ(game.number(), s.course);
  EXPECT_EQ(game.number(), s.warp);
  EXPECT_EQ(game.number(), s.timeRoll);
  EXPECT_EQ(game.number(), s.edgeCount);
  EXPECT_EQ(game.text(), s.passwordSalt);
  EXPECT_EQ(game.text(), s.passwordHash);
  EXPECT_EQ(game.number(), static_cast<float>(s.shortRangeScans) + 1.0f);
  EXPECT_EQ(game.byte(), static_cast<int>(s.capture));
  EXPECT_EQ(game.byte(), s.noRescue);
  EXPECT_EQ(game.byte(), static_cast<int>(s.surrender));
  EXPECT_EQ(game.number(), s.teleportUses);
  EXPECT_EQ(game.number(), s.teleportLimit);
  EXPECT_EQ(game.number(), s.deathRayRoll);
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(game.number(), s.galaxy.at(r, c).number()) << r << "-" << c;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(game.number(), s.knownGalaxy.at(r, c).number()) << r << "-" << c;
  for (const engine::Position& commander : s.commanders) {
    EXPECT_EQ(game.number(), commander.row);
    EXPECT_EQ(game.number(), commander.col);
  }
  EXPECT_EQ(game.number(), s.zargothsLeft);
  EXPECT_EQ(game.number(), s.zargothsStart);
  EXPECT_EQ(game.number(), s.zargothEnergy);
  EXPECT_EQ(game.number(), s.starbasesTotal);
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(game.byte(), static_cast<int>(s.sectorMap.at(r, c))) << r << "-" << c;
  for (const engine::Enemy& enemy : s.enemies) {
    EXPECT_EQ(game.number(), enemy.at.row);
    EXPECT_EQ(game.number(), enemy.at.col);
    EXPECT_EQ(game.number(), enemy.energy);
  }
  EXPECT_EQ(game.number(), s.quadZargoths);
  EXPECT_EQ(game.number(), s.quadStarbases);
  EXPECT_EQ(game.number(), s.quadStars);
  for (engine::Device d : engine::kDevices) EXPECT_EQ(game.number(), s.damage[d]);
  EXPECT_EQ(game.u64(), s.rng.state);
  EXPECT_EQ(game.u64(), s.rng.inc);
  EXPECT_TRUE(game.atEnd());
}

TEST(SaveFormat2, AReleasedSaveReadsFieldByField) {
  const std::string file = ts::readWholeFile(kFixture + "/game.save");
  const app::Result<app::SaveContents> loaded = app::decodeSave(file);
  ASSERT_TRUE(loaded) << loaded.error();
  const engine::GameState& s = loaded->state;
  std::map<std::string, std::string> sections = sectionsOf(file);
  ASSERT_EQ(sections.size(), 4u);

  expectGameSection(sections["GAME"], s);

  const app::ConsoleState& c = loaded->console;
  Layout con(sections["CONS"]);
  EXPECT_EQ(con.u32(), static_cast<std::uint32_t>(c.fg));
  EXPECT_EQ(con.u32(), static_cast<std::uint32_t>(c.bg));
  EXPECT_EQ(con.byte(), c.blink);
  EXPECT_EQ(con.byte(), c.capsLock);
  EXPECT_EQ(con.byte(), c.keyLine);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(con.text(), c.keys[k]) << "F" << k;
  EXPECT_EQ(con.u32(), static_cast<std::uint32_t>(c.screen.cursorRow));
  EXPECT_EQ(con.u32(), static_cast<std::uint32_t>(c.screen.cursorCol));
  EXPECT_EQ(con.byte(), c.screen.cursorVisible);
  EXPECT_EQ(con.u32(), static_cast<std::uint32_t>(c.screen.width));
  for (int r = 1; r <= terminal::kRows; ++r)
    for (int col = 1; col <= terminal::kCols; ++col) {
      const terminal::Cell& cell = c.screen.at(r, col);
      const int code = con.byte(), fg = con.byte(), bg = con.byte(), blink = con.byte();
      EXPECT_TRUE(code == cell.code && fg == cell.fg && bg == cell.bg && blink == cell.blink) << r << "-" << col;
    }
  EXPECT_TRUE(con.atEnd());

  Layout keys(sections["KEYS"]);
  EXPECT_EQ(keys.byte(), loaded->keys.kept());
  EXPECT_EQ(keys.text(), loaded->keys.bytes());
  EXPECT_TRUE(keys.atEnd());

  Layout origin(sections["SEED"]);
  EXPECT_EQ(origin.byte(), 1);  // the seed is known
  EXPECT_EQ(origin.u32(), s.seed.value_or(0));
  EXPECT_EQ(origin.byte(), s.dailyGame);
  EXPECT_EQ(origin.byte(), s.instructionsRead.has_value());
  EXPECT_EQ(origin.text(), "");
  EXPECT_TRUE(origin.atEnd());

  // Written again, the save is the same file.
  ts::TestGame t;
  app::restoreSave(*loaded, t.game);
  EXPECT_EQ(app::encodeSave(t.game), file);
}

// Fields a swap could confuse that the released save holds alike (the shields
// up and the replacement ship in command, one teleport of one, no enemy
// destroyed yet, ...): the same game with those values told apart, written
// as today, still has every field at its place.
TEST(SaveFormat2, FieldsTheReleasedSaveHoldsAlikeKeepTheirPlaces) {
  const app::Result<app::SaveContents> loaded = app::decodeSave(ts::readWholeFile(kFixture + "/game.save"));
  ASSERT_TRUE(loaded) << loaded.error();
  engine::GameState s = loaded->state;
  s.shields = engine::Shields::Down;  // beside the replacement ship's flag, 1
  s.teleportUses = 0;                 // of a limit of 1
  s.zargothsLeft = 43;                // of the 44 at the start
  s.edgeCount = 3;                    // the version and the scans plus 1 are 2
  s.torpedoes = 7;                    // the command and the quadrant's column are 8
  const std::string file = app::encodeSave(app::SavePoint{s, loaded->console}, loaded->keys);
  expectGameSection(sectionsOf(file)["GAME"], s);
}

// The values the game keeps in types of their own are saved as the numbers
// they always were: the version as 1 or 2, the colour as its number, an
// arrival as the command -1, the short-range scans as their count plus 1
// (which a game number counts no further than 2^24).
TEST(SaveFormat2, RetypedValuesKeepTheirNumbers) {
  struct Case {
    const char* what;
    void (*change)(engine::GameState&);
    float version;
    std::uint32_t colour;
    float command, scans;
  };
  const Case cases[] = {
      {"regular, green, command 7", [](engine::GameState& s) { s.command = 7; }, 2, 10, 7, 2},
      {"short, yellow, arrived since",
       [](engine::GameState& s) {
         s.gameVersion = engine::GameVersion::Short;
         s.conditionColour = engine::ConditionColour::Yellow;
         s.command = 7;
         s.arrived = true;
         s.shortRangeScans = 40;
       },
       1, 14, -1, 41},
      {"-1 typed, docked", [](engine::GameState& s) {
         s.command = -1;
         s.conditionColour = engine::ConditionColour::Docked;
       }, 2, 9, -1, 2},
      {"as many scans as a game number counts",
       [](engine::GameState& s) {
         s.conditionColour = engine::ConditionColour::Red;
         s.shortRangeScans = engine::kMostShortRangeScans;
       },
       2, 12, 0, 16777216},
  };
  for (const Case& c : cases) {
    ts::TestGame t;
    ts::constructedState(t.s());
    t.s().passwordHash = std::string(32, 'h');
    c.change(t.s());
    const std::string file = app::encodeSave(t.game);
    std::map<std::string, std::string> sections = sectionsOf(file);
    Layout game(sections["GAME"]);
    EXPECT_EQ(game.number(), c.version) << c.what;
    for (int k = 0; k < 7; ++k) game.number();  // the stardates to the shields' reserve
    game.byte();                                // the shields
    game.byte();                                // the ship
    for (int k = 0; k < 4; ++k) game.number();  // quadrant and sector
    game.byte();                                // the condition
    EXPECT_EQ(game.u32(), c.colour) << c.what;
    EXPECT_EQ(game.number(), c.command) << c.what;
    for (int k = 0; k < 4; ++k) game.number();  // course, warp, time roll, edge
    game.text();
    game.text();
    EXPECT_EQ(game.number(), c.scans) << c.what;

    // Read back, they are what they were, and written again the same bytes.
    const app::Result<app::SaveContents> loaded = app::decodeSave(file);
    ASSERT_TRUE(loaded) << c.what << ": " << loaded.error();
    const engine::GameState& s = loaded->state;
    EXPECT_EQ(s.gameVersion, t.s().gameVersion) << c.what;
    EXPECT_EQ(s.conditionColour, t.s().conditionColour) << c.what;
    EXPECT_EQ(s.arrived, c.command == -1) << c.what;
    EXPECT_EQ(s.shortRangeScans, t.s().shortRangeScans) << c.what;
    ts::TestGame again;
    app::restoreSave(*loaded, again.game);
    EXPECT_EQ(app::encodeSave(again.game), file) << c.what;
  }
}

// Every line the game wrote since it was resumed, then the colours of the
// screen's rows as runs ("9x20 12x60").
std::string playedOn(const ts::TestGame& t) {
  std::string out = ts::joinedLines(t.transcript()) + "colours\n";
  for (int r = 1; r <= terminal::kRows; ++r) out += t.colours(r) + "\n";
  return out;
}

TEST(SaveFormat2, AReleasedSavePlaysOnAsItDidWhenItWasNew) {
  const app::Result<app::SaveContents> loaded = app::decodeSave(ts::readWholeFile(kFixture + "/game.save"));
  ASSERT_TRUE(loaded) << loaded.error();
  ts::TestGame t;
  app::restoreSave(*loaded, t.game);
  for (const terminal::Key& k : ts::decodeKeys(ts::readWholeFile(kFixture + "/keys"))) t.term.push(k);
  t.run(engine::Entry::CommandInput);
  EXPECT_EQ(playedOn(t), ts::readWholeFile(kFixture + "/played-on"));
}

}  // namespace
