// The saved game round-trips every value, and a damaged or hostile file is
// refused with a clear reason instead of being trusted.
#include <gtest/gtest.h>

#include <cstring>

#include "app/save_game.h"
#include "common/sha256.h"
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

// Replace the body of a save and give it a fresh checksum, as a hostile
// writer would.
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
  EXPECT_EQ(refusal(other), "saved by another version of the game");
  EXPECT_EQ(b.row(1), "");  // nothing was restored from any of them
}

TEST(SaveGame, RefusesFieldsOutOfRangeEvenWithAValidChecksum) {
  TestGame a;
  midGame(a);
  const std::string saved = app::encodeSave(a.game);
  const std::size_t body = 16 + 8;  // the state's section
  auto f32 = [](float v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
  };
  struct Case {
    std::size_t offset;
    std::string bytes;
  };
  const Case cases[] = {
      {body + 0, f32(3)},                        // game version
      {body + 0, f32(std::nanf(""))},            // not a number
      {body + 4, f32(INFINITY)},                 // stardate
      {body + 4 * 9, f32(7)},                    // shields up: 0 or 200
      {body + 4 * 10, std::string("\xff\xff\xff\x7f")},  // a huge text length
  };
  for (const Case& c : cases) {
    TestGame b;
    EXPECT_NE(refusal(resealed(saved, c.offset, c.bytes)), "") << c.offset;
  }
}

}  // namespace
