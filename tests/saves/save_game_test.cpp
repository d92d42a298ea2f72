// The saved game round-trips every value and the keys typed since the title,
// a save of the first release still loads, and a damaged or hostile file is
// refused with a clear reason instead of being trusted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/sha256.h"
#include "saves/save_game.h"
#include "support/recorded_game.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

void midGame(TestGame& t) {
  testing_support::constructedState(t.s(), 3, 6, 4, 5);
  testing_support::addEnemy(t.s(), 7, 4);
  t.s().rng.seed(4711);
  t.s().passwordSalt = "0123456789abcdef";
  t.s().passwordHash = std::string(32, 'h');
  t.con.setCapsLock(true);
  t.con.setFunctionKey(7, "1\r");
  t.con.setColor(12, 0);
  t.con.line("HIT ON", 123.5f);
}

// Why the save is refused, or "" when it loads.
std::string refusal(const std::string& bytes) {
  const app::Result<app::SaveContents> r = app::decodeSave(bytes);
  return r ? "" : r.error();
}

// A file of the current format around `body`, with its true length and
// checksum, as a hostile writer would make it.
std::string sealed(const std::string& body) {
  std::string file = std::string("DZSAVE\n\0", 8) + std::string("\x02\0\0\0", 4);
  for (int k = 0; k < 4; ++k) file += static_cast<char>((body.size() >> (8 * k)) & 0xFF);
  const common::Digest d = common::sha256(body);
  return file + body + std::string(reinterpret_cast<const char*>(d.data()), 32);
}

// Replace bytes of a save's body and give it a fresh checksum.
std::string resealed(std::string file, std::size_t offset, const std::string& bytes) {
  file.replace(offset, bytes.size(), bytes);
  const std::string body = file.substr(16, file.size() - 16 - 32);
  const common::Digest d = common::sha256(body);
  file.replace(file.size() - 32, 32, reinterpret_cast<const char*>(d.data()), 32);
  return file;
}

TEST(SaveGame, RoundTripsStateScreenAndConsole) {
  TestGame a;
  midGame(a);
  const std::string saved = app::encodeSave(a.game);
  TestGame b;
  const app::Result<app::SaveContents> loaded = app::decodeSave(saved);
  ASSERT_TRUE(loaded) << loaded.error();
  app::restoreSave(*loaded, b.game);
  EXPECT_EQ(app::encodeSave(b.game), saved);
  EXPECT_EQ(b.row(1), "HIT ON 123.5");
  EXPECT_EQ(b.s().rng.state, a.s().rng.state);
  EXPECT_TRUE(b.con.capsLock());
  EXPECT_EQ(b.con.foreground(), 12);
  EXPECT_EQ(b.con.functionKey(7), "1\r");
}

TEST(SaveGame, KeepsTheKeysSinceTheTitleAndNeverThePassword) {
  TestGame a;
  testing_support::queueStartOfGame(a, 2, "SWORDFISH");
  a.run();  // the keyboard goes at the first prompt
  const std::string saved = app::encodeSave(a.game);
  for (const char* secret : {"SWORDFISH", "swordfish", "WORDF"})
    EXPECT_EQ(saved.find(secret), std::string::npos) << secret;
  const app::Result<app::SaveContents> loaded = app::decodeSave(saved);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->keys.bytes(), a.con.keyHistory().bytes());

  // A resumed game goes on from the keys of its save.
  TestGame b;
  app::restoreSave(*loaded, b.game);
  b.term.line("99");
  b.run(engine::Entry::CommandInput);
  EXPECT_EQ(b.con.keyHistory().bytes(), a.con.keyHistory().bytes() + "99\r");
}

TEST(SaveGame, AFirstFormatSaveResumesWithoutKeys) {
  const std::string v1 =
      testing_support::readWholeFile(DARKZONE_SOURCE_DIR "/tests/data/recorded_games/game-01/v1-read149-clock0.save");
  const app::Result<app::SaveContents> loaded = app::decodeSave(v1);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_FALSE(loaded->keys.kept());
  TestGame b;
  app::restoreSave(*loaded, b.game);
  b.term.line("99");
  b.run(engine::Entry::CommandInput);
  EXPECT_FALSE(b.con.keyHistory().kept());
  EXPECT_EQ(b.con.keyHistory().bytes(), "");
}

TEST(SaveGame, RefusesDamagedFiles) {
  TestGame a;
  midGame(a);
  const std::string saved = app::encodeSave(a.game);
  TestGame b;
  EXPECT_EQ(refusal(""), "the file is empty");
  EXPECT_EQ(refusal("hello world, not a save at all, no no no no no no no"),
            "not a DARK ZONE saved game");
  for (std::size_t cut = 1; cut < saved.size(); cut += 10)
    EXPECT_NE(refusal(saved.substr(0, cut)), "") << cut;
  for (std::size_t at = 0; at < saved.size(); at += 7) {
    std::string flipped = saved;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
    EXPECT_NE(refusal(flipped), "") << at;
  }
  std::string other = saved;
  other[8] = 3;  // version 3
  EXPECT_EQ(refusal(other), "from another version of the game");
  EXPECT_EQ(b.row(1), "");  // nothing was restored from any of them
}

TEST(SaveGame, RefusesValuesNoSaveAtAPromptCanHoldThoughItsChecksumHolds) {
  struct Case {
    const char* what;
    void (*change)(engine::GameState&);
  };
  const Case cases[] = {
      {"nothing changed", [](engine::GameState&) {}},
      {"negative torpedoes", [](engine::GameState& s) { s.torpedoes = -1; }},
      {"half a torpedo", [](engine::GameState& s) { s.torpedoes = 2.5f; }},
      {"more torpedoes than the tubes hold", [](engine::GameState& s) { s.torpedoes = 14; }},
      {"no enemy left", [](engine::GameState& s) { s.zargothsLeft = 0; }},
      {"energy not a number", [](engine::GameState& s) { s.energy = std::nanf(""); }},
      {"a device better than working", [](engine::GameState& s) { s.damage[engine::Device::PhotonTubes] = 1; }},
      {"the ship not on its cell", [](engine::GameState& s) { s.sectorMap[s.sector] = engine::SectorCode::Star; }},
      {"a sector off the map", [](engine::GameState& s) { s.sector.row = 9; }},
      {"an enemy off the map", [](engine::GameState& s) { s.enemies[1].at.col = 8.5f; }},
      {"the captain already dead at headquarters", [](engine::GameState& s) { s.noRescue = true; }},
      {"no condition worked out", [](engine::GameState& s) { s.condition = engine::Condition::Unknown; }},
      {"a colour no condition has", [](engine::GameState& s) { s.conditionColour = static_cast<engine::ConditionColour>(7); }},
      {"a fourth crossing of the edge", [](engine::GameState& s) { s.edgeCount = 4; }},
      {"a mission start off the hundreds", [](engine::GameState& s) { s.startStardate = 2550; }},
      {"a password hash cut short", [](engine::GameState& s) { s.passwordHash.pop_back(); }},
      {"a shield state past the last", [](engine::GameState& s) { s.shields = static_cast<engine::Shields>(2); }},
      {"a sector code past the last",
       [](engine::GameState& s) { s.sectorMap.at(1, 1) = static_cast<engine::SectorCode>(7); }},
  };
  for (const Case& c : cases) {
    TestGame a;
    midGame(a);
    c.change(a.s());
    const std::string why = refusal(app::encodeSave(a.game));
    if (std::string(c.what) == "nothing changed") {
      EXPECT_EQ(why, "") << c.what;
    } else {
      EXPECT_NE(why, "") << c.what;
    }
  }
}

// The body of a save is a list of sections; one this release does not know
// is passed over, one an earlier save of this format lacks (the seed) leaves
// its values unknown, and a known one that is missing or twice is refused.
TEST(SaveGame, SkipsSectionsOfALaterReleaseAndRefusesMissingOrRepeatedOnes) {
  TestGame a;
  midGame(a);
  a.s().seed = 4711;
  a.s().dailyGame = true;
  a.s().instructionsRead = common::sha256("THE RULES");
  const std::string saved = app::encodeSave(a.game);
  const app::Result<app::SaveContents> whole = app::decodeSave(saved);
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(whole->state.seed, 4711);
  EXPECT_TRUE(whole->state.dailyGame);
  EXPECT_EQ(whole->state.instructionsRead, common::sha256("THE RULES"));
  const std::string body = saved.substr(16, saved.size() - 16 - 32);
  std::vector<std::string> sections;  // each with its tag and length
  for (std::size_t at = 0; at < body.size();) {
    std::uint32_t n = 0;
    std::memcpy(&n, body.data() + at + 4, 4);
    sections.push_back(body.substr(at, 8 + n));
    at += 8 + n;
  }
  ASSERT_EQ(sections.size(), 4u);
  const std::string later = std::string("NOTE") + std::string("\x02\0\0\0", 4) + std::string("\x07\0", 2);
  const std::string all = sections[0] + sections[1] + sections[2] + sections[3];
  EXPECT_EQ(refusal(sealed(sections[0] + later + sections[1] + sections[2] + sections[3])), "");
  const app::Result<app::SaveContents> withoutSeed = app::decodeSave(sealed(sections[0] + sections[1] + sections[2]));
  ASSERT_TRUE(withoutSeed) << withoutSeed.error();
  EXPECT_FALSE(withoutSeed->state.seed);
  EXPECT_FALSE(withoutSeed->state.instructionsRead);
  EXPECT_EQ(refusal(sealed(sections[0] + sections[1] + sections[3])), "a section is missing");
  EXPECT_EQ(refusal(sealed(all + sections[1])), "a section twice");
  EXPECT_EQ(refusal(sealed(all + sections[3])), "a section twice");
  EXPECT_NE(refusal(sealed(all + "KEY")), "");  // a section cut short
  std::string badDigest = sections[3];
  badDigest[8 + 6] = '\0';  // no document read, and yet a digest
  EXPECT_NE(refusal(sealed(sections[0] + sections[1] + sections[2] + badDigest)), "");
}

TEST(SaveGame, RefusesAFirstFormatSaveWhoseValuesContradictEachOther) {
  const std::string v1 =
      testing_support::readWholeFile(DARKZONE_SOURCE_DIR "/tests/data/recorded_games/game-01/v1-read149-clock0.save");
  auto f32 = [](float v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
  };
  const std::size_t body = 16;
  ASSERT_EQ(refusal(v1), "");
  EXPECT_NE(refusal(resealed(v1, body + 4 * 6, f32(-1))), "");    // torpedoes
  EXPECT_NE(refusal(resealed(v1, body + 4 * 9, f32(200))), "");   // shields up, but "DOWN" beside it
  EXPECT_NE(refusal(resealed(v1, body + 4 * 9, f32(7))), "");     // shields neither up nor down
}

}  // namespace
