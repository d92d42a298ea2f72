// A new game from the version question to the first "COMMAND:": the
// questions of generation with their bad answers, and what every galaxy must
// satisfy whatever the seed. (Whole first screens of seeded games are cases
// of tests/data/games.)
#include <gtest/gtest.h>

#include <string>

#include "galaxy/galaxy.h"
#include "rules/rules.h"
#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::TestGame;

// Generation on its own, from a fresh console, with the given keys; the
// generator is seeded as start-up would unless the test seeded it.
Entry generate(TestGame& t, const std::string& keys) {
  // An inc of zero marks a generator nobody has seeded yet. A test that seeded its own keeps that
  // stream; otherwise seedOverride must hold a value, since it is dereferenced unchecked.
  if (t.s().rng.inc == 0) t.s().rng.seed(*t.game.seedOverride);
  t.term.type(keys);
  return t.step(Entry::GenerateGalaxy);
}

// Traces the bad answers one by one. 0, 3 and 1.5 are numbers but not versions, so the whole
// question returns; X and the overflowing digits are refused by the line input itself, which asks
// again with a bare "? ".
TEST(VersionQuestion, AsksAgainUntilOneOrTwo) {
  TestGame t;
  const std::string huge(300, '9');  // kept to the line's 255 characters
  // The literal is split after \x1b because a hex escape takes in as many hex digits as follow,
  // and would swallow the 2. The two control bytes are dropped, which leaves 2 as the answer.
  EXPECT_EQ(generate(t, "0\n3\nX\n1.5\n" + huge + "\n\x01\x1b" "2\nPW\n"), Entry::ShowOrders);
  EXPECT_EQ(t.s().gameVersion, engine::GameVersion::Regular);
  const std::string shortLine = "                          TO PLAY SHORT VERSION,    ENTER 1";
  const std::string regularLine = "                          TO PLAY REGULAR VERSION,  ENTER 2? ";
  std::vector<std::string> expected = {
      shortLine, regularLine + "0", "",
      shortLine, regularLine + "3", "",
      shortLine, regularLine + "X", "?Redo from start", "? 1.5", "",
      shortLine};
  // The echo of the 255 digits kept wraps over the following rows.
  const std::string kept(255, '9');
  // The prompt takes 61 columns, so 19 digits fit beside it. The other 236 fill rows of 80, 80 and
  // 76, as k runs through 19, 99 and 179.
  const std::size_t room = 80 - regularLine.size();
  expected.push_back(regularLine + kept.substr(0, room));
  for (std::size_t k = room; k < kept.size(); k += 80) expected.push_back(kept.substr(k, 80));
  for (const char* line : {"Overflow", "?Redo from start", "? 2"}) expected.push_back(line);
  const std::vector<std::string> lines = t.transcript();
  // This has to stop the test when the transcript is too short, because begin() + expected.size()
  // below would then run past the end.
  ASSERT_GE(lines.size(), expected.size());
  // Only the head of the transcript is compared, since generation goes on to print the building
  // message and the password question.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
}

TEST(BuildingMessage, BlinksGreenAtRow17ThenColourNineTakesOver) {
  TestGame t;
  generate(t, "1\nPW\n");
  const testing_support::RecordingTerminal::Row* building = nullptr;
  // The message has to be found among the recorded rows, as the password question has replaced it
  // on the screen by the time generation returns. Without a break, the last matching row is the
  // one kept.
  for (const auto& row : t.term.lineEnds())
    if (row.text.find("Building") != std::string::npos) building = &row;
  ASSERT_NE(building, nullptr);
  EXPECT_EQ(building->row, 17);
  EXPECT_EQ(building->text, std::string(26, ' ') + "Building the Galaxy........");
  // Screen columns count from 1 and cells from 0. The 27 characters of the message follow 26
  // blanks, so they stand in columns 27 to 53.
  for (int c = 27; c <= 53; ++c) {
    EXPECT_EQ(building->cells[c - 1].fg, 10) << "column " << c;
    EXPECT_TRUE(building->cells[c - 1].blink) << "column " << c;
  }
  // The password question covers the message, in steady colour 9.
  EXPECT_EQ(t.row(17), "                          PLEASE ENTER YOUR SECRET PASSWORD:? **");
  // Column 27 held the blinking B of the message and now holds the P of the question, so both its
  // colour and its blink must have been replaced.
  EXPECT_EQ(t.fg(17, 27), 9);
  EXPECT_FALSE(t.blink(17, 27));
  EXPECT_EQ(t.con.foreground(), 9);
}

// Runs the password question on ordinary and awkward lines, and checks two things for each: which
// text the stored hash accepts, and that the typed text never shows in the transcript.
TEST(PasswordQuestion, KeepsAnyLineSecret) {
  struct Case {
    const char* name;
    std::string typed;
    std::string kept;
  };
  // The kept text is what remains after the line input has done its work: outer blanks go, inner
  // ones stay, 300 characters become 255, and \x01, \x1b and \x7f vanish while the printable [2J
  // between them stays. A comma makes the line be refused, so only the next one counts.
  const Case cases[] = {
      {"word", "Swordfish\n", "Swordfish"},
      {"empty", "\n", ""},
      {"leading blanks", "   open sesame  \n", "open sesame"},
      {"longer than a line", std::string(300, 'k') + "\n", std::string(255, 'k')},
      {"control bytes", std::string("a\x01\x1b[2Jb\x7f") + "c\n", "a[2Jbc"},
      {"comma asks again", "one,two\nthree\n", "three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    EXPECT_EQ(generate(t, "2\n" + c.typed), Entry::ShowOrders);
    EXPECT_EQ(t.s().passwordSalt.size(), 16u);
    EXPECT_EQ(t.s().passwordHash.size(), 32u);
    EXPECT_TRUE(engine::passwordMatches(t.s(), c.kept));
    // For the 255-character case this offers 256 characters, so a check that cut the offered
    // password to the line's length would wrongly accept it.
    EXPECT_FALSE(engine::passwordMatches(t.s(), c.kept + "x"));
    // Only stars ever reach the screen.
    for (const std::string& line : t.transcript()) {
      // An echo follows either the question, whose "PASSWORD:? " is 11 characters long, or the
      // bare "? " of a repeated input, which is 2. The version answer is not caught here, because
      // its row starts with blanks.
      const std::size_t ask = line.find("PASSWORD:? ");
      if (ask != std::string::npos || line.rfind("? ", 0) == 0) {
        const std::string echo = line.substr(ask == std::string::npos ? 2 : ask + 11);
        EXPECT_EQ(echo.find_first_not_of('*'), std::string::npos) << line;
      }
      // An empty string is found in any line, so the search means something only for a password
      // that has characters.
      if (!c.kept.empty()) {
        EXPECT_EQ(line.find(c.kept), std::string::npos) << line;
      }
    }
  }
}

// Both games get the same password, so the hashes can differ only through the salts.
TEST(PasswordQuestion, EachGameSaltsItsHashAfresh) {
  TestGame a, b;
  generate(a, "2\nSAME\n");
  generate(b, "2\nSAME\n");
  EXPECT_NE(a.s().passwordSalt, b.s().passwordSalt);
  EXPECT_NE(a.s().passwordHash, b.s().passwordHash);
  EXPECT_FALSE(engine::passwordMatches(a.s(), "same")) << "the case counts";
}

// The stub hands out fixed bytes and notes how many were asked for, which makes the salt
// predictable and shows that it is drawn from the source passed in.
TEST(PasswordQuestion, TheSaltComesFromTheSaltSource) {
  struct Stub : engine::RandomBytes {
    std::size_t asked = 0;
    std::string draw(std::size_t n) override {
      asked = n;
      return std::string(n, '\x07');
    }
  } stub;
  engine::GameState s;
  std::string password = "PW";
  engine::keepPasswordHash(s, password, stub);
  EXPECT_EQ(stub.asked, 16u);
  EXPECT_EQ(s.passwordSalt, std::string(16, '\x07'));
  EXPECT_TRUE(engine::passwordMatches(s, "PW"));
  EXPECT_EQ(password, "");  // its only copy, wiped
}

TEST(EnemyCount, RollsOnAThresholdFallIntoTheNextRow) {
  struct Case {
    float version, roll, enemies;
  };
  // The largest float below 2. In the Short version it still gives 3 enemies, while 2.0 itself
  // gives 2.
  const float below = [] { return std::nextafter(2.0f, 0.0f); }();
  // A roll equal to a threshold takes the smaller count: in the Regular version 14.279999 gives 1
  // enemy and 14.28 gives none. The last row pins the first threshold to the float 0.09999999, as
  // the next float below it still gives 9.
  const Case cases[] = {
      {1, 0.0f, 4},     {1, 0.78f, 3},    {1, below, 3},       {1, 2.0f, 2},
      {1, 5.28f, 1},    {1, 9.28f, 0},    {1, 63.99f, 0},
      {2, 0.0f, 9},     {2, 0.09999999f, 8}, {2, 0.1f, 8},     {2, 0.25f, 7},
      {2, 0.5f, 6},     {2, 1.0f, 5},     {2, 1.5f, 4},        {2, 3.0f, 3},
      {2, 6.28f, 2},    {2, 9.0f, 1},     {2, 14.28f, 0},      {2, 14.279999f, 1},
      {2, std::nextafter(0.09999999f, 0.0f), 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::enemiesForRoll(c.roll, c.version == 1 ? engine::GameVersion::Short : engine::GameVersion::Regular),
              c.enemies)
        << "version " << c.version << ", roll " << c.roll;
}

// Each comparison adds 1 or 0. Place 0 of the map is left out, since the sectors run from 1 to 8.
int countCells(const engine::GameState& s, engine::SectorCode code) {
  int n = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) n += s.sectorMap.at(r, c) == code;
  return n;
}

// Every seed gives a galaxy whose values agree with its totals, at least one
// starbase, commanders on the map, and a first quadrant with every object in
// a cell of its own.
TEST(GalaxyInvariants, HoldForAThousandSeedsOfEachVersion) {
  for (int version = 1; version <= 2; ++version) {
    for (int seed = 0; seed < 1000; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", version " + std::to_string(version));
      TestGame t;
      // Seeding has to come before generate, which would otherwise put in its own seed and make
      // the thousand rounds alike.
      t.s().rng.seed(static_cast<std::uint64_t>(seed));
      ASSERT_EQ(generate(t, std::to_string(version) + "\nPW\n"), Entry::ShowOrders);
      // A reference, not a copy: the checks after the EnterQuadrant step below read the state as
      // that step left it.
      const engine::GameState& s = t.s();

      float enemies = 0, starbases = 0;
      for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 8; ++c) {
          const float value = s.galaxy.at(r, c).number();
          const engine::QuadrantCounts q = s.galaxy.at(r, c).counts();
          // A quadrant's value packs its counts as hundreds, tens and units, so 918 means 9
          // enemies, 1 starbase and 8 stars. Packing the counts again must give the same number.
          ASSERT_EQ(q.enemies * 100 + q.starbases * 10 + q.stars, value) << r << "-" << c;
          // A roll gives at most 9 enemies, and four commanders may add to them, which makes 13.
          ASSERT_LE(q.enemies, 13.0f);
          ASSERT_LE(q.starbases, 1.0f);
          ASSERT_GE(q.stars, 1.0f);
          ASSERT_LE(q.stars, 8.0f);
          enemies += q.enemies;
          starbases += q.starbases;
        }
      }
      EXPECT_EQ(enemies, s.zargothsLeft);
      EXPECT_EQ(s.zargothsStart, s.zargothsLeft);
      EXPECT_EQ(starbases, s.starbasesTotal);
      EXPECT_GE(s.starbasesTotal, 1.0f);
      if (version == 1) {
        EXPECT_EQ(s.starbasesTotal, 1.0f);
      }

      int commanders = 0;
      for (int i = 1; i <= 4; ++i) {
        const float row = s.commanders[i].row, col = s.commanders[i].col;
        // A row of 0 marks an unused entry. Straight after generation its column is 0 too, unlike
        // an entry blanked later by removeCommander, which keeps its column.
        if (row == 0) {
          EXPECT_EQ(col, 0.0f);
          continue;
        }
        ++commanders;
        EXPECT_EQ(commanders, i) << "commanders are listed from the first entry on";
        ASSERT_TRUE(row >= 1 && row <= 8 && col >= 1 && col <= 8);
        // Several commanders may share a quadrant. The count includes entry i itself, so three
        // entries naming 2-3 require at least 3 enemies there.
        int sharing = 0;
        for (int k = 1; k <= 4; ++k)
          sharing += s.commanders[k].row == row && s.commanders[k].col == col;
        EXPECT_GE(s.galaxy.at(int(row), int(col)).counts().enemies, float(sharing));
      }
      EXPECT_GE(commanders, 1);

      EXPECT_EQ(std::fmod(s.startStardate, 100.0f), 0.0f);
      EXPECT_TRUE(s.startStardate >= 2000 && s.startStardate <= 6900);
      EXPECT_EQ(s.stardate, s.startStardate);
      const float shortest = version == 1 ? 10.0f : 25.0f;
      EXPECT_TRUE(s.missionYears >= shortest && s.missionYears <= shortest + 10.0f);
      EXPECT_TRUE(s.teleportLimit >= 0 && s.teleportLimit <= 4);
      for (float v : {s.quadrant.row, s.quadrant.col, s.sector.row, s.sector.col}) EXPECT_TRUE(v >= 1 && v <= 8);

      // The first quadrant: ship, enemies, starbase and stars each in a cell
      // of its own, the commander the last enemy placed.
      ASSERT_EQ(t.step(Entry::EnterQuadrant), Entry::ShortRangeScan);
      EXPECT_EQ(s.sectorMap.at(int(s.sector.row), int(s.sector.col)), engine::SectorCode::Ship);
      EXPECT_EQ(countCells(s, engine::SectorCode::Ship), 1);
      // A commander replaces an ordinary enemy on the map, so the two codes together make up
      // quadZargoths. Two objects put in one cell would leave one of these counts short.
      EXPECT_EQ(countCells(s, engine::SectorCode::Zargoth) + countCells(s, engine::SectorCode::Commander), s.quadZargoths);
      EXPECT_EQ(countCells(s, engine::SectorCode::Starbase), s.quadStarbases);
      EXPECT_EQ(countCells(s, engine::SectorCode::Star), s.quadStars);
      bool commanderHere = false;
      for (int i = 1; i <= 4; ++i)
        commanderHere |= s.commanders[i].row == s.quadrant.row && s.commanders[i].col == s.quadrant.col;
      const int last = static_cast<int>(s.quadZargoths);
      EXPECT_EQ(countCells(s, engine::SectorCode::Commander), commanderHere && last > 0 ? 1 : 0);
      // The enemy records are packed: 1 to last are in use and the rest have energy 0. The
      // commander, if there is one, holds record last.
      for (int i = 1; i <= engine::kEnemySlots; ++i) {
        if (i > last) {
          EXPECT_EQ(s.enemies[i].energy, 0.0f);
          continue;
        }
        const bool isCommander = commanderHere && i == last;
        EXPECT_EQ(s.enemies[i].energy, isCommander ? 600.0f : 200.0f);
        EXPECT_EQ(s.sectorMap.at(int(s.enemies[i].at.row), int(s.enemies[i].at.col)),
                  isCommander ? engine::SectorCode::Commander : engine::SectorCode::Zargoth);
      }
    }
  }
}

TEST(StartingValues, AreSetByGeneration) {
  TestGame t;
  generate(t, "2\nPW\n");
  const engine::GameState& s = t.s();
  EXPECT_EQ(s.fullEnergy, 5000.0f);
  EXPECT_EQ(s.energy, 5000.0f);
  EXPECT_EQ(s.torpedoes, 13.0f);
  EXPECT_EQ(s.zargothEnergy, 200.0f);
  EXPECT_EQ(s.edgeCount, 1.0f);
  // The shields start with energy in store although they are down.
  EXPECT_EQ(s.shieldEnergy, 3000.0f);
  EXPECT_EQ(s.shields, engine::Shields::Down);
  // A count of zero makes the first arrival go to the short range scan instead of drawing enemy
  // fire.
  EXPECT_EQ(s.shortRangeScans, 0u);
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(s.damage[engine::Device(d)], 0.0f);
  EXPECT_EQ(s.teleportUses, 0.0f);
  EXPECT_FALSE(s.replacementShip);
  EXPECT_EQ(s.capture, engine::Capture::None);
  EXPECT_FALSE(s.noRescue);
  EXPECT_EQ(s.surrender, engine::Surrender::None);
}

}  // namespace
