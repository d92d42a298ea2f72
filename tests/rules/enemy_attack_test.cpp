// The enemies' return fire from hand-built quadrants: the starbase's shelter,
// raised shields holding or knocked out, hits on the hull and critical hits,
// the surrender offer and its answers, and fire that never ends the game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

// The transcript of one attack on a fresh screen, without the cursor's
// (still empty) row.
std::vector<std::string> attack(TestGame& t) {
  engine::enemyAttack(t.game);
  std::vector<std::string> lines = t.transcript();
  // Drops one row only, so an empty line that the attack prints last stays in the result; the
  // tests rely on that when they compare lines.back() with "".
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Counts the lines that contain the part, not its occurrences: a line holding it twice adds one.
int countLines(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

// Ship at 4-4.
engine::GameState& ready(TestGame& t) {
  // The caller changes the game through the returned reference, so the setup must be done before
  // attack(t) runs on the same t.
  testing_support::constructedState(t.s(), 4, 4, 4, 4);
  return t.s();
}

// Each row sets up one quadrant and expects the complete transcript, then checks that the ship's
// energy and devices are untouched. Only the case with shields up and not docked may drain the
// shield reserve or use the random generator.
TEST(EnemyAttack, QuietCasesPrintOnlyTheirClosingLines) {
  struct Case {
    const char* name;
    int enemies;
    const char* condition;
    float shieldsUp;
    bool replacementShip;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no enemies", 0, "GREEN", 0, 0, {}},
      {"no enemies, docked", 0, "DOCKED", 0, 0, {}},
      {"docked", 3, "DOCKED", 0, 0, {"STARBASE SHIELDS PROTECT THE PATHFINDER"}},
      {"docked with shields up", 3, "DOCKED", 200, 0, {"STARBASE SHIELDS PROTECT THE PATHFINDER"}},
      {"docked, replacement ship", 1, "DOCKED", 0, 1,
       {"STARBASE SHIELDS PROTECT THE DERIVA RAVIVO"}},
      {"shields hold", 3, "RED", 200, 0,
       {"** ZARGOTHS ATTACK--ENERGY SHIELDS PROTECT THE  PATHFINDER  **", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    engine::GameState& s = ready(t);
    // The enemies stand at 1-8, 2-8 and 3-8, away from the ship at 4-4.
    for (int k = 1; k <= c.enemies; ++k) testing_support::addEnemy(s, k, 8);
    s.condition = testing_support::conditionNamed(c.condition);
    s.shields = c.shieldsUp != 0 ? engine::Shields::Up : engine::Shields::Down;
    s.replacementShip = c.replacementShip;
    s.energy = 100;  // weak: no offer is made on any of these paths
    // A copy, not a reference: the generator in s moves on when an enemy fires, and the comparison
    // below needs its earlier state.
    const engine::Random before = s.rng;
    EXPECT_EQ(attack(t), c.lines);
    EXPECT_EQ(s.energy, 100.0f);
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(s.damage[engine::Device(d)], 0.0f);
    EXPECT_EQ(s.capture, engine::Capture::None);
    // Being docked outranks raised shields: the case docked with shields at 200 must leave the
    // reserve at 3000 and draw nothing.
    const bool shieldsTookIt = c.shieldsUp != 0 && std::string(c.condition) != "DOCKED";
    EXPECT_EQ(s.shieldEnergy < 3000.0f, shieldsTookIt);
    EXPECT_EQ(s.rng.state == before.state, !shieldsTookIt) << "draws only when someone fires";
  }
}

// The enemy whose hit breaks the shields does no harm to the hull; those after it in the list do.
// So three enemies give two hull hits, and one enemy gives none.
TEST(EnemyAttack, ShieldsKnockedOutLetTheLaterEnemiesHitTheHull) {
  struct Case {
    const char* name;
    int enemies;
    int hullHits;
  };
  // The first enemy's hit drains a reserve of 1 whatever its draw.
  const Case cases[] = {{"first of three breaks them", 3, 2}, {"the only one breaks them", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    engine::GameState& s = ready(t);
    for (int k = 1; k <= c.enemies; ++k) testing_support::addEnemy(s, k, 8);
    s.shields = engine::Shields::Up;
    s.shieldEnergy = 1;
    const std::vector<std::string> lines = attack(t);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "** ZARGOTHS ATTACK--ENERGY SHIELDS KNOCKED OUT **");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(countLines(lines, "UNIT HIT ON PATHFINDER FROM ZARGOTH, SECTOR"), c.hullHits);
    EXPECT_EQ(countLines(lines, "SECTOR 1 - 8"), 0) << "the enemy that broke them does not fire on";
    // Three fixed lines (the heading, an empty line and the closing empty line), two for each hull
    // hit and one for each critical hit. With three enemies and no critical hit that is 3 + 2 * 2
    // = 7.
    EXPECT_EQ(lines.size(), 3u + 2u * c.hullHits + countLines(lines, "CRITICAL HIT"));
    EXPECT_EQ(s.shields, engine::Shields::Down);
    EXPECT_LT(s.shieldEnergy, 0.0f) << "the reserve keeps its negative value";
    EXPECT_EQ(s.energy < 5000.0f, c.hullHits > 0);
  }
}

// The energies of an adjacent enemy whose next hit comes out at exactly 180,
// and at the least value above it; 0 when no energy gives exactly 180.
std::pair<float, float> energiesAround180(const engine::GameState& s) {
  // The draw is made on a copy, so the caller's generator stays where it was and the real attack
  // draws the same number.
  engine::GameState peek = s;
  const float r = engine::random(peek) + 2.0f;
  float e = 180.0f / r;
  // The division rounds, so the product can miss 180 by a little. Up to eight steps to a
  // neighbouring float, up when the product is low and down when it is high, look for an exact
  // match. A draw of 0.5 needs none: r is 2.5, e is 72 and 2.5 * 72 is 180.
  for (int k = 0; k < 8 && r * e != 180.0f; ++k) e = std::nextafter(e, r * e < 180.0f ? 1e9f : 0.0f);
  if (r * e != 180.0f) return {0.0f, 0.0f};
  // Climbs one float at a time from the exact energy, so the second value is the smallest step
  // over the limit that the arithmetic allows.
  float above = e;
  while (!(r * above > 180.0f)) above = std::nextafter(above, 1e9f);
  return {e, above};
}

// Pins the limit as strictly above 180. The first seed that allows an exact 180 is tried with both
// energies, and the test then returns.
TEST(EnemyAttack, AHitAbove180IsCriticalAndDamagesADevice) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    TestGame probe;
    engine::GameState& p = ready(probe);
    // Seeded after the setup, as the game under test is below, so the draw foreseen here is the
    // one its enemy uses.
    p.rng.seed(seed);
    const std::pair<float, float> energies = energiesAround180(p);
    if (energies.first == 0.0f) continue;
    for (const bool above : {false, true}) {
      TestGame t;
      engine::GameState& s = ready(t);
      s.rng.seed(seed);
      // Sector 4-5 is next to the ship at 4-4, the distance for which the energies were worked
      // out.
      testing_support::addEnemy(s, 4, 5, above ? energies.second : energies.first);
      // The generator as it should stand after an ordinary hit, which takes a single draw.
      engine::Random oneDraw = s.rng;
      oneDraw.next();
      const std::vector<std::string> lines = attack(t);
      // Printed with seven digits, both hits read 180.
      EXPECT_EQ(lines[1], " 180 UNIT HIT ON PATHFINDER FROM ZARGOTH, SECTOR 4 - 5");
      float damaged = 0;
      // Damage is negative, so the sum over all seven devices falls below zero whichever device
      // was struck.
      for (int d = 1; d <= 7; ++d) damaged += s.damage[engine::Device(d)];
      EXPECT_EQ(countLines(lines, "*** CRITICAL HIT, "), above ? 1 : 0);
      EXPECT_EQ(damaged < 0.0f, above);
      EXPECT_EQ(s.rng.state == oneDraw.state, !above) << "a critical hit draws the device and its damage";
    }
    return;
  }
  // Reached only when all twenty seeds were skipped, so the test cannot pass without having
  // checked a hit.
  FAIL() << "no seed gave an exact hit of 180";
}

TEST(EnemyAttack, TheFireGoesOnPastTheShipsLastEnergy) {
  TestGame t;
  engine::GameState& s = ready(t);
  s.replacementShip = true;  // never offered surrender
  s.energy = 10;
  testing_support::addEnemy(s, 3, 3);
  testing_support::addEnemy(s, 3, 4);
  testing_support::addEnemy(s, 3, 5);
  testing_support::addEnemy(s, 5, 5, 600, true);
  // The list counts from 1: this is the second enemy added, at 3-4, which must not appear in the
  // transcript. The other three still fire.
  s.enemies[2].energy = -4;  // destroyed earlier: silent
  const std::vector<std::string> lines = attack(t);
  EXPECT_EQ(lines.front(), "");
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(countLines(lines, "UNIT HIT ON DERIVA RAVIVO FROM ZARGOTH, SECTOR"), 3);
  EXPECT_EQ(countLines(lines, "SECTOR 3 - 4"), 0);
  EXPECT_EQ(countLines(lines, "LEFT)"), 3);
  EXPECT_LT(s.energy, 0.0f);
  EXPECT_EQ(countLines(lines, "DO YOU SURRENDER"), 0);
}

// Shields down and energy at most 150 per enemy: the commander offers
// surrender. Only an answer beginning with N refuses it.
TEST(SurrenderOffer, IsMadeToAWeakShipAndTakenUnlessRefused) {
  struct Case {
    const char* name;
    float energy;
    const char* answer;  // nullptr: no offer expected
    bool surrenders;
  };
  // Two enemies put the limit at 2 * 150 = 300: an energy of 300 brings the offer, 301 does not.
  const Case cases[] = {
      {"exactly 150 per enemy, N", 300, "N", false},
      {"n", 300, "n", false},
      {"no", 300, "no", false},
      {"empty answer", 300, "", true},
      {"Y", 300, "Y", true},
      {"a digit", 300, "1", true},
      {"anything else", 100, "maybe", true},
      {"one unit more", 301, nullptr, false},
  };
  const std::vector<std::string> offer = {
      "",
      "   ZARGOTH COMMANDER TO PATHFINDER---",
      "AS YOU WELL KNOW, YOU ARE DANGEROUSLY LOW ON ENERGY",
      "AND WILL PROBABLY BE DESTROYED BY MY NEXT ATTACK.",
      "AS AN OFFICER AND GENTLEMAN, I OFFER YOU A CHANCE TO",
      "SAVE YOURSELF AND CREW----",
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    engine::GameState& s = ready(t);
    testing_support::addEnemy(s, 1, 1);
    testing_support::addEnemy(s, 8, 8);
    s.energy = c.energy;
    // An answer is queued only where a question is expected.
    if (c.answer) t.term.line(c.answer);
    const std::vector<std::string> lines = attack(t);
    // Accepting leaves the capture pending when the attack returns.
    EXPECT_EQ(s.capture, c.surrenders ? engine::Capture::Pending : engine::Capture::None);
    EXPECT_EQ(s.surrender, c.surrenders ? engine::Surrender::Surrendered : engine::Surrender::None);
    const int hits = countLines(lines, "UNIT HIT ON PATHFINDER");
    if (!c.answer) {
      EXPECT_EQ(countLines(lines, "SURRENDER"), 0);
      EXPECT_EQ(hits, 2);
      continue;
    }
    ASSERT_GE(lines.size(), offer.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + offer.size()), offer);
    // The transcript has no trailing spaces, so for the empty answer the expected row must end at
    // the question mark.
    std::string asked = "DO YOU SURRENDER:? " + std::string(c.answer);
    while (asked.back() == ' ') asked.pop_back();
    EXPECT_EQ(lines[offer.size()], asked);
    if (c.surrenders) {
      EXPECT_EQ(lines.size(), offer.size() + 1) << "no fire and no closing empty line";
      EXPECT_EQ(s.energy, c.energy);
    } else {
      // A refusal buys nothing: both enemies fire after it.
      EXPECT_EQ(hits, 2);
      EXPECT_EQ(lines[offer.size() + 1], "");
      EXPECT_EQ(lines.back(), "");
    }
  }
}

TEST(SurrenderOffer, IsNeverMadeToTheReplacementShipOrBehindRaisedShields) {
  for (const bool replacement : {true, false}) {
    SCOPED_TRACE(replacement ? "replacement ship" : "shields up");
    TestGame t;
    engine::GameState& s = ready(t);
    testing_support::addEnemy(s, 1, 1);
    // One enemy puts the limit at 150, so 50 would bring the offer; only the replacement ship or
    // the raised shields can hold it back.
    s.energy = 50;
    if (replacement) {
      s.replacementShip = true;
    } else {
      s.shields = engine::Shields::Up;
    }
    const std::vector<std::string> lines = attack(t);
    EXPECT_EQ(countLines(lines, "SURRENDER"), 0);
    EXPECT_EQ(s.capture, engine::Capture::None);
  }
}

}  // namespace
