// Phasers and shields: how a volley is shared over the enemies of constructed
// quadrants, what a destroyed enemy or commander leaves behind, the answers
// to the units question, and raising and lowering the shields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::TestGame;
using testing_support::addEnemy;
using testing_support::constructedState;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The search resumes one character after each hit, not after the whole match, so two matches that
// share a newline at their edges are both counted.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A row for addEnemy: sector row and column count from 1, and commander defaults to false so the
// tables can leave it out.
struct Enemy {
  int row, col;
  float energy;
  bool commander = false;
};

// The two trailing spaces are part of the printed text; the energy follows them directly, as in "=
// 5000".
constexpr const char* kLock = "PHASERS LOCKED ON TARGET.  ENERGY AVAILABLE =  ";

TEST(PhaserVolley, SharesTheUnitsOverTheEnemiesByDistance) {
  // The ship at 4-4, seed 1: the draws are .6071146, .0476377, .8070064 in
  // turn, one per live enemy; each share is (draw + 3) / distance x units,
  // divided by the enemies present when the volley starts.
  struct Case {
    const char* what;
    std::vector<Enemy> enemies;
    // Kept as text because it is typed at the terminal and echoed in the expected screen; it is
    // turned into a number only for the final energy check.
    const char* units;
    std::vector<std::string> lines;  // after the units question
    std::vector<float> left;         // energy of each record afterwards
  };
  // Worked through for the first case: (.6071146 + 3) / 2 x 1000 / 1 = 1803.557, which leaves 2000
  // - 1803.557 = 196.443. With two enemies and 400 units the second share is (.0476377 + 3) /
  // 5.65685 x 400 / 2 = 107.75; dividing by the one survivor instead would double it.
  const Case cases[] = {
      {"one enemy two sectors away",
       {{4, 6, 2000}},
       "1000",
       {" 1803.557 UNIT HIT ON ZARGOTH AT SECTOR 4 - 6", "( 196.4427 LEFT)"},
       {196.44275f}},
      {"three enemies three, four and five sectors away",
       {{4, 7, 600}, {8, 4, 600}, {8, 7, 600}},
       "1000",
       {" 400.7905 UNIT HIT ON ZARGOTH AT SECTOR 4 - 7", "( 199.2095 LEFT)",
        " 253.9698 UNIT HIT ON ZARGOTH AT SECTOR 8 - 4", "( 346.0302 LEFT)",
        " 253.8004 UNIT HIT ON ZARGOTH AT SECTOR 8 - 7", "( 346.1996 LEFT)"},
       {199.2095f, 346.0302f, 346.19957f}},
      // The second share is still divided by two after the first enemy died.
      {"the first of two dies",
       {{4, 5, 200}, {8, 8, 200}},
       "400",
       {" 721.4229 UNIT HIT ON ZARGOTH AT SECTOR 4 - 5", "(-521.4229 LEFT)",
        "*** ZARGOTH AT SECTOR 4 - 5 DESTROYED.",
        " 107.7503 UNIT HIT ON ZARGOTH AT SECTOR 8 - 8", "( 92.24974 LEFT)"},
       {-521.4229f, 92.24974f}},
  };
  for (const Case& c : cases) {
    // A new game for each case starts the draws again from .6071146; a shared game would carry the
    // random sequence over and change every expected number.
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    for (const Enemy& e : c.enemies) addEnemy(s, e.row, e.col, e.energy, e.commander);
    t.term.line(c.units);
    EXPECT_EQ(t.step(Entry::FirePhasers), Entry::CommandPrompt) << c.what;

    std::vector<std::string> expected = {std::string(kLock) + "5000",
                                         std::string("NUMBER OF UNITS TO FIRE:? ") + c.units};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // The survivors fire back at once: an empty line, then their hits.
    expected.push_back("");
    // Only the part up to the blank line is compared, since the hits of the return fire come from
    // further draws that the table does not list.
    EXPECT_TRUE(contains(testing_support::shownText(t), testing_support::joinedLines(expected))) << c.what << "\n" << testing_support::shownText(t);
    // Enemy records count from 1, in the order they were added, hence k + 1. A destroyed enemy's
    // record keeps its negative energy, such as -521.4229.
    for (std::size_t k = 0; k < c.left.size(); ++k)
      EXPECT_FLOAT_EQ(s.enemies[k + 1].energy, c.left[k]) << c.what << " record " << k + 1;
    // Strictly less, because every case leaves at least one survivor whose return fire takes more
    // than the units already spent.
    EXPECT_LT(s.energy, 5000 - std::stof(c.units)) << c.what;  // the volley, then the return fire
  }
}

TEST(PhaserVolley, ADestroyedCommanderLeavesTheListAndOnlyItsOwnCell) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  // The commander entry names the ship's quadrant, 4-4, and so belongs to the commander added at
  // sector 4-5 below. A row of 0 marks the entry as removed.
  s.commanders[3].row = 4;
  s.commanders[3].col = 4;
  addEnemy(s, 4, 5, 600, true);
  addEnemy(s, 6, 6, 5000);
  s.quadStars = 2;
  s.energy = 100000;  // enough to outlast the survivor's return fire
  // Each enemy gets half of 3000. At distance 1 even a draw of 0 gives 3 x 1500 = 4500, far over
  // 600; at 6-6 a draw of 1 gives about 2121, well under 5000. So one dies and one survives
  // whatever the draws are.
  t.term.line("3000");
  EXPECT_EQ(t.step(Entry::FirePhasers), Entry::CommandPrompt);
  const std::string screen = testing_support::shownText(t);
  EXPECT_TRUE(contains(screen, "*** ZARGOTH AT SECTOR 4 - 5 DESTROYED.\n")) << screen;
  // Removing the dead commander in mid-volley must neither skip the next record nor fire at it
  // twice.
  EXPECT_EQ(count(screen, "UNIT HIT ON ZARGOTH AT SECTOR 6 - 6"), 1) << screen;
  EXPECT_EQ(s.commanders[3].row, 0);
  EXPECT_EQ(s.sectorMap.at(4, 5), engine::SectorCode::Empty);
  EXPECT_EQ(s.sectorMap.at(6, 6), engine::SectorCode::Zargoth);
  EXPECT_EQ(s.quadZargoths, 1);
  EXPECT_EQ(s.zargothsLeft, 9);
  // The galaxy value is enemies x 100 + starbases x 10 + stars: 1 enemy, no starbase and 2 stars
  // give 102.
  EXPECT_EQ(s.galaxy.at(4, 4).number(), 102);
  EXPECT_EQ(s.knownGalaxy.at(4, 4).number(), 999);  // the chart is left alone
  // The survivor fires back.
  EXPECT_TRUE(contains(screen, "UNIT HIT ON PATHFINDER FROM ZARGOTH, SECTOR 6 - 6")) << screen;
}

TEST(PhaserVolley, TheLastEnemyOfTheGalaxyEndsTheVolleyInVictory) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  addEnemy(s, 4, 5, 200);
  addEnemy(s, 8, 8, 200);
  // Two enemies are on the map but only one counts as left in the galaxy, so the first kill brings
  // the count to 0 while a second target still waits.
  s.zargothsLeft = 1;
  t.term.line("1000");
  EXPECT_EQ(t.step(Entry::FirePhasers), Entry::Victory);
  EXPECT_FALSE(contains(testing_support::shownText(t), "SECTOR 8 - 8")) << testing_support::shownText(t);
  // The untouched 200 shows that the volley stops at the winning kill and does not go on to the
  // second record.
  EXPECT_EQ(s.enemies[2].energy, 200);
  EXPECT_EQ(s.zargothsLeft, 0);
}

TEST(PhaserVolley, ReachesEveryPlaceOfACrowdedTable) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s, 4, 4, 1, 1);
  // A reserve this large outlasts the return fire of a full table, so the step still ends at the
  // command prompt.
  s.energy = 1e9f;
  // Fills the sectors from row 8 upwards, eight to a row: k = 0 is 8-1, k = 7 is 8-8 and k = 8 is
  // 7-1. The ship waits at 1-1, out of their way. No share can exceed 4 x 1000, so no enemy with
  // 1e6 dies.
  for (int k = 0; k < engine::kEnemySlots; ++k) addEnemy(s, 8 - k / 8, 1 + k % 8, 1e6f);
  t.term.line("1000");
  EXPECT_EQ(t.step(Entry::FirePhasers), Entry::CommandPrompt);
  // The bound is inclusive because records run from 1 to kEnemySlots; the last one is the
  // likeliest to be missed by a wrong loop limit.
  for (int i = 1; i <= engine::kEnemySlots; ++i) EXPECT_LT(s.enemies[i].energy, 1e6f) << i;
}

TEST(PhaserUnits, RefusalsCancelsAndTheEnergyCheck) {
  struct Case {
    const char* what;
    float energy;
    std::vector<Enemy> enemies;
    std::vector<std::string> keys;
    Entry next;
    float energyAfter;        // negative: only lower than this is known
    std::vector<std::string> lines;  // the screen, from the top
  };
  // An answer equal to the energy is accepted and only a larger one is asked again. Spending
  // everything loses the ship in an empty quadrant, but not when the volley itself cleared the
  // quadrant: there the step returns to the prompt with energy 0. Text that is no number gets
  // "?Redo from start" and a bare "? " instead of the full question.
  const Case cases[] = {
      {"negative cancels", 5000, {{8, 8, 200}}, {"-5"}, Entry::CommandPrompt, 5000,
       {std::string(kLock) + "5000", "NUMBER OF UNITS TO FIRE:? -5"}},
      {"zero cancels", 5000, {{8, 8, 200}}, {"0"}, Entry::CommandPrompt, 5000,
       {std::string(kLock) + "5000", "NUMBER OF UNITS TO FIRE:? 0"}},
      {"more than the ship has is asked again", 5000, {{8, 8, 200}}, {"5000.5", "1E30", "X", "0"},
       Entry::CommandPrompt, 5000,
       {std::string(kLock) + "5000", "NUMBER OF UNITS TO FIRE:? 5000.5",
        std::string(kLock) + "5000", "NUMBER OF UNITS TO FIRE:? 1E30",
        std::string(kLock) + "5000", "NUMBER OF UNITS TO FIRE:? X", "?Redo from start", "? 0"}},
      {"a fraction into an empty quadrant", 5000, {}, {"12.5"}, Entry::CommandPrompt, 4987.5f,
       {std::string(kLock) + "5000", "NUMBER OF UNITS TO FIRE:? 12.5"}},
      {"everything into an empty quadrant", 5000, {}, {"5000"}, Entry::ShipDestroyedFull, 0,
       {std::string(kLock) + "5000", "NUMBER OF UNITS TO FIRE:? 5000"}},
      {"everything, and the quadrant is cleared", 1000, {{4, 5, 200}}, {"1000"},
       Entry::CommandPrompt, 0,
       {std::string(kLock) + "1000", "NUMBER OF UNITS TO FIRE:? 1000",
        " 3607.115 UNIT HIT ON ZARGOTH AT SECTOR 4 - 5", "(-3407.115 LEFT)",
        "*** ZARGOTH AT SECTOR 4 - 5 DESTROYED."}},
  };
  for (const Case& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    s.energy = c.energy;
    for (const Enemy& e : c.enemies) addEnemy(s, e.row, e.col, e.energy, e.commander);
    for (const std::string& k : c.keys) t.term.line(k);
    EXPECT_EQ(t.step(Entry::FirePhasers), c.next) << c.what;
    // The whole screen is compared, so a cancelled volley that still drew fire from the enemy at
    // 8-8 would fail here.
    EXPECT_EQ(testing_support::shownText(t), testing_support::joinedLines(c.lines)) << c.what;
    // Plain equality is enough, since 4987.5 and the whole numbers in the table are exact in a
    // float.
    EXPECT_EQ(s.energy, c.energyAfter) << c.what;
    // Every typed answer must have been read; a leftover one would mean that a question was not
    // repeated.
    EXPECT_TRUE(t.term.empty()) << c.what;
  }
}

TEST(PhaserUnits, SurvivorsFireAndAShipLeftWithoutEnergyIsLost) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  s.replacementShip = true;  // no surrender offer for the replacement ship
  s.energy = 1000;
  addEnemy(s, 8, 8, 5000);
  // The volley spends the last unit, but takes at most 4 x 1000 / 5.66, about 707, from an enemy
  // with 5000. It survives and its hit pushes the energy below zero.
  t.term.line("1000");
  EXPECT_EQ(t.step(Entry::FirePhasers), Entry::ShipDestroyedFull);
  EXPECT_TRUE(contains(testing_support::shownText(t), "UNIT HIT ON DERIVA RAVIVO FROM ZARGOTH, SECTOR 8 - 8"))
      << testing_support::shownText(t);
  EXPECT_LT(s.energy, 0);
}

TEST(Shields, RaisedThenEveryWeaponIsRefusedAtThePrompt) {
  // Through the command prompt: shields up (8), phasers (3), torpedoes (4).
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  addEnemy(s, 8, 8);
  t.term.line("3");
  t.term.line("4");
  // Unlike a single step, run goes on through the following commands until the typed lines are
  // used up, which is why the screen ends with an unanswered "COMMAND:?".
  t.run(Entry::RaiseShields);
  EXPECT_EQ(testing_support::shownText(t), testing_support::joinedLines({"",
                              "ENERGY SHIELDS ACTIVATED.",
                              "",
                              "** ZARGOTHS ATTACK--ENERGY SHIELDS PROTECT THE  PATHFINDER  **",
                              "",
                              "COMMAND:? 3",
                              "YOU MUST LOWER YOUR ENERGY SHIELDS TO FIRE.",
                              "",
                              "COMMAND:? 4",
                              "YOU MUST LOWER YOUR ENERGY SHIELDS TO FIRE.",
                              "",
                              "COMMAND:?"}));
  EXPECT_EQ(s.shields, engine::Shields::Up);
  // With the shields up the attack is paid from the shield reserve, so the ship's own energy stays
  // whole.
  EXPECT_EQ(s.energy, 5000);
  EXPECT_EQ(s.torpedoes, 13);
  EXPECT_LT(s.shieldEnergy, 2800);  // the charge, then the hit on the shields
}

TEST(Shields, RaisingRefusalsAndTheReserveBoundary) {
  struct Case {
    const char* what;
    // A negative device value means damaged. shieldsUp is only a flag here: any nonzero value
    // stands for Up.
    float device, shieldsUp, reserve, energy;
    Entry next;
    std::vector<std::string> lines;
    float shieldsUpAfter, reserveAfter;
  };
  // Raising takes 200 from the reserve, and exactly 200 is enough: 199.9 is refused and left
  // unchanged, 200 leaves 0. In the last case the charge is taken first (3000 - 200 = 2800) and
  // the ship is lost afterwards for want of energy.
  const Case cases[] = {
      {"device damaged", -1, 0, 3000, 5000, Entry::CommandInput, {"ENERGY SHIELDS DISABLED."}, 0,
       3000},
      {"already up", 0, 200, 3000, 5000, Entry::CommandInput,
       {"ENERGY SHIELDS ALREADY ACTIVATED."}, 200, 3000},
      {"reserve just short", 0, 0, 199.9f, 5000, Entry::CommandInput, {"SHIELD ENERGY DRAINED."}, 0,
       199.9f},
      {"reserve exactly 200", 0, 0, 200, 5000, Entry::CommandInput,
       {"", "ENERGY SHIELDS ACTIVATED."}, 200, 0},
      {"no energy left", 0, 0, 3000, 0, Entry::ShipDestroyedFull,
       {"", "ENERGY SHIELDS ACTIVATED."}, 200, 2800},
  };
  for (const Case& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    s.damage[engine::Device::EnergyShields] = c.device;
    s.shields = c.shieldsUp != 0 ? engine::Shields::Up : engine::Shields::Down;
    s.shieldEnergy = c.reserve;
    s.energy = c.energy;
    EXPECT_EQ(t.step(Entry::RaiseShields), c.next) << c.what;
    EXPECT_EQ(testing_support::shownText(t), testing_support::joinedLines(c.lines)) << c.what;
    EXPECT_EQ(s.shields, c.shieldsUpAfter != 0 ? engine::Shields::Up : engine::Shields::Down) << c.what;
    EXPECT_EQ(s.shieldEnergy, c.reserveAfter) << c.what;
  }
}

TEST(Shields, LoweringCostsAnAttackEachTimeAndReturnsNoEnergy) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  addEnemy(s, 8, 8);
  s.shields = engine::Shields::Up;
  s.shieldEnergy = 2800;
  EXPECT_EQ(t.step(Entry::LowerShields), Entry::CommandPrompt);
  // The shields are already down by now, yet the command is carried out again in full, with its
  // message and another attack.
  EXPECT_EQ(t.step(Entry::LowerShields), Entry::CommandPrompt);
  const std::string screen = testing_support::shownText(t);
  EXPECT_EQ(count(screen, "\nENERGY SHIELDS DEACTIVATED.\n\n"), 2) << screen;
  EXPECT_EQ(count(screen, "UNIT HIT ON PATHFINDER FROM ZARGOTH, SECTOR 8 - 8"), 2) << screen;
  EXPECT_EQ(s.shields, engine::Shields::Down);
  // The reserve is neither paid back to the ship nor drained by the two hits, which fall on the
  // ship's energy instead.
  EXPECT_EQ(s.shieldEnergy, 2800);
}

}  // namespace
