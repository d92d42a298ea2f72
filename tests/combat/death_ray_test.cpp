// The death ray's refusals and its six outcomes, each from a constructed
// quadrant and a chosen draw, and ramming an enemy that blocks a move.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::addEnemy;
using testing_support::constructedState;
using testing_support::TestGame;
using testing_support::forceNextDraw;
using testing_support::kDrawStep;
using Lines = std::vector<std::string>;


// A quadrant ten stardates into the mission, where the ray can fire.
void readyToFire(TestGame& t) {
  // The stardate is set after the constructed state, from that state's own start date. Ten
  // stardates on is the first moment the ray is not refused, 2510 in the refusal test.
  constructedState(t.s());
  t.s().stardate = t.s().startStardate + 10;
}

// Counts the enemy records in use. Records are numbered from 1, and one with no energy left is
// free, wherever it stands in the table.
int recordsInUse(const engine::GameState& s) {
  int n = 0;
  for (int i = 1; i <= engine::kEnemySlots; ++i)
    if (s.enemies[i].energy > 0) ++n;
  return n;
}

TEST(DeathRay, RefusesBeforeDrawingAndChangesNothing) {
  // The third number is a flag: anything but 0 raises the shields. The roll is the draw stored by
  // an earlier shot, 0 if there was none; 0.05 is already enough to put the ray out of order.
  struct Case {
    float stardate, roll, shieldsUp;
    const char* says;
  } const cases[] = {
      {2509.9f, 0, 0, " DEATH RAY CANNOT BE USED UNTIL STARDATE 2510"},
      {2510, 0.05f, 0, "DEATH RAY PERMANENTLY OUT OF ORDER."},
      {2510, 0.2f, 0, "DEATH RAY PERMANENTLY OUT OF ORDER."},
      {2510, 0, 200, " YOU MUST LOWER YOUR SHIELDS TO FIRE."},
  };
  for (const Case& c : cases) {
    TestGame t;
    readyToFire(t);
    addEnemy(t.s(), 2, 2);
    // These replace what readyToFire set, so each case fails one condition and meets the others.
    t.s().stardate = c.stardate;
    t.s().deathRayRoll = c.roll;
    t.s().shields = c.shieldsUp != 0 ? engine::Shields::Up : engine::Shields::Down;
    const engine::Random before = t.s().rng;
    EXPECT_EQ(t.step(Entry::DeathRay), Entry::CommandInput) << c.says;
    EXPECT_EQ(testing_support::shownRows(t), Lines{c.says});
    // An unchanged generator state shows that the refusal came before any draw, so a refused
    // command does not alter the random events that follow.
    EXPECT_EQ(t.s().rng.state, before.state);
    EXPECT_EQ(t.s().deathRayRoll, c.roll);
    EXPECT_EQ(t.s().quadZargoths, 1);
  }
}

// Each bound belongs to the range it closes; the next possible draw opens the
// next range.
TEST(DeathRay, DrawPicksTheOutcome) {
  // Apart from the overload, the ranges pinned here end at 0.5 for the backfire, 0.6 for the
  // annihilation, 0.75 for the energy drain and 0.95 for the transformation. Above that the ray
  // goes crazy.
  struct Case {
    float draw;
    Entry next;
    const char* firstLine;
  } const cases[] = {
      {0.03125f, Entry::ShowSectorGrid, " *ANTI-MATTER OVERLOAD,"},
      {0.25f, Entry::ShowSectorGrid, " *ANTI-MATTER OVERLOAD,"},
      {0.5f, Entry::EntropyDeath, "*** DEATH RAY BACKFIRES ***"},
      {0.5f + kDrawStep, Entry::CommandInput, "*** DEATH RAY ANNIHILATES ALL ZARGOTHS IN QUADRANT 4 - 4"},
      {0.6f, Entry::CommandInput, "*** DEATH RAY ANNIHILATES ALL ZARGOTHS IN QUADRANT 4 - 4"},
      {0.6f + kDrawStep, Entry::CommandInput, "*THERMAL REACTOR ENERGY DRAIN."},
      {0.75f, Entry::CommandInput, "*THERMAL REACTOR ENERGY DRAIN."},
      {0.75f + kDrawStep, Entry::EnterAtRandomSector, "*MATTER/ANTI-MATTER TRANSFORMATION."},
      {0.95f, Entry::EnterAtRandomSector, "*MATTER/ANTI-MATTER TRANSFORMATION."},
      {0.95f + kDrawStep, Entry::Victory, "*** DEATH RAY GOES CRAZY ***"},
  };
  for (const Case& c : cases) {
    TestGame t;
    readyToFire(t);
    // Enemies have to be present, because a transformation in an empty quadrant ends at the sector
    // grid instead. Two are also fewer than the ten left in the galaxy, so annihilating them is
    // not yet a victory.
    addEnemy(t.s(), 2, 2);
    addEnemy(t.s(), 7, 3);
    forceNextDraw(t.s().rng, c.draw);
    EXPECT_EQ(t.step(Entry::DeathRay), c.next) << c.draw;
    const Lines rows = testing_support::shownRows(t);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], c.firstLine) << c.draw;
    // The draw is kept in the state, where the next attempt to fire reads it to decide whether the
    // ray still works.
    EXPECT_EQ(t.s().deathRayRoll, c.draw);
    EXPECT_EQ(t.s().surrender, engine::Surrender::None);  // the ray never counts as a surrender
  }
}

TEST(DeathRay, BackfireAndGoingCrazyPrintTheirLines) {
  TestGame t;
  readyToFire(t);
  forceNextDraw(t.s().rng, 0.4375f);
  EXPECT_EQ(t.step(Entry::DeathRay), Entry::EntropyDeath);
  EXPECT_EQ(testing_support::shownRows(t), (Lines{"", "*** DEATH RAY BACKFIRES ***", "*** BETTER LUCK NEXT TIME ***"}));

  // The whole fleet is gone, so no enemy is left for the closing summary;
  // the ray has nothing to do with a surrender.
  TestGame crazy;
  readyToFire(crazy);
  // The last printed line, about DERIVA RAVIVO, belongs to the replacement ship.
  crazy.s().replacementShip = true;
  addEnemy(crazy.s(), 2, 2);
  forceNextDraw(crazy.s().rng, 0.99f);
  EXPECT_EQ(crazy.step(Entry::DeathRay), Entry::Victory);
  EXPECT_EQ(testing_support::shownRows(crazy), (Lines{"", "*** DEATH RAY GOES CRAZY ***",
                                 "*** DESTROYS EVERY ZARGOTH IN THE GALAXY ***",
                                 "*** ALSO DESTROYS DERIVA RAVIVO"}));
  // The galaxy's count drops from ten to zero at once, although a single enemy is in this
  // quadrant.
  EXPECT_EQ(crazy.s().zargothsLeft, 0);
  EXPECT_EQ(crazy.s().surrender, engine::Surrender::None);
}

TEST(DeathRay, OverloadFillsEmptyCellsWithPseudoStarsOnly) {
  TestGame t;
  readyToFire(t);
  engine::GameState& s = t.s();
  addEnemy(s, 2, 2);
  addEnemy(s, 3, 3, 600, true);
  s.sectorMap.at(5, 5) = engine::SectorCode::Starbase;
  s.sectorMap.at(6, 6) = engine::SectorCode::Star;
  s.quadStarbases = 1;
  s.quadStars = 7;  // the other six are on a map this test does not draw
  // Brings the galaxy's value in line with the counts set by hand: 2 enemies, 1 starbase and 7
  // stars give 217.
  engine::rewriteGalaxyValue(s);
  forceNextDraw(s.rng, 0.125f);
  EXPECT_EQ(t.step(Entry::DeathRay), Entry::ShowSectorGrid);
  EXPECT_EQ(testing_support::shownRows(t), (Lines{"", " *ANTI-MATTER OVERLOAD,", " TEMPORARY PSEUDO-STARS CREATED FROM ENERGY."}));

  int stars = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) stars += s.sectorMap.at(r, c) == engine::SectorCode::Star;
  // The four cells without a star hold the ship, the enemy, the commander and the starbase. The
  // real star at 6-6 is one of the 60.
  EXPECT_EQ(stars, 64 - 4);
  EXPECT_EQ(s.sectorMap.at(4, 4), engine::SectorCode::Ship);
  EXPECT_EQ(s.sectorMap.at(2, 2), engine::SectorCode::Zargoth);
  EXPECT_EQ(s.sectorMap.at(3, 3), engine::SectorCode::Commander);
  EXPECT_EQ(s.sectorMap.at(5, 5), engine::SectorCode::Starbase);
  EXPECT_EQ(s.quadStars, 7);
  // Pseudo-stars appear on the sector map alone. The star count and the galaxy's value stay as
  // they were, so the stars are gone when the quadrant is built anew from them.
  EXPECT_EQ(s.galaxy.at(4, 4).number(), 217);
  EXPECT_EQ(s.quadZargoths, 2);
}

// Only an overload drawn below 0.05 leaves the ray usable.
TEST(DeathRay, OverloadBelowFiveHundredthsKeepsTheRayWorking) {
  struct Case {
    float firstDraw;
    bool usableAfter;
  } const cases[] = {{0.03125f, true},
                     {838860 * kDrawStep, true},  // the last draw below 0.05
                     {838861 * kDrawStep, false},
                     {0.25f, false}};
  for (const Case& c : cases) {
    TestGame t;
    readyToFire(t);
    forceNextDraw(t.s().rng, c.firstDraw);
    EXPECT_EQ(t.step(Entry::DeathRay), Entry::ShowSectorGrid);
    t.s().stardate += 1;
    // Taken after the first shot, so that a later difference can come only from the second
    // attempt. If the ray is out of order, that attempt is refused before it draws and the state
    // stays equal.
    const engine::Random before = t.s().rng;
    t.step(Entry::DeathRay);
    EXPECT_EQ(t.s().rng.state != before.state, c.usableAfter) << c.firstDraw;
  }
}

TEST(DeathRay, AnnihilationClearsTheQuadrantAndItsCommander) {
  struct Case {
    // The drain kills like the plain annihilation but burns energy first: 2000 - 1900 leaves 100.
    float draw, energyBefore, energyAfter;
    Lines printed;
  } const cases[] = {
      {0.55f, 5000, 5000,
       {"", "*** DEATH RAY ANNIHILATES ALL ZARGOTHS IN QUADRANT 4 - 4"}},
      {0.7f, 2000, 100,
       {"", "*THERMAL REACTOR ENERGY DRAIN.", " 1900 UNITS OF ENERGY BURNED.",
        "*** DEATH RAY ANNIHILATES ALL ZARGOTHS IN QUADRANT 4 - 4"}},
  };
  for (const Case& c : cases) {
    TestGame t;
    readyToFire(t);
    engine::GameState& s = t.s();
    s.energy = c.energyBefore;
    // One commander is listed in this quadrant and another in 6-1. The ray must take the first off
    // the list, leaving row 0, and not touch the second.
    s.commanders[2].row = 4;
    s.commanders[2].col = 4;
    s.commanders[3].row = 6;
    s.commanders[3].col = 1;
    addEnemy(s, 1, 8);
    addEnemy(s, 8, 1);
    addEnemy(s, 3, 5, 600, true);
    s.sectorMap.at(5, 5) = engine::SectorCode::Starbase;
    s.sectorMap.at(6, 6) = engine::SectorCode::Star;
    s.quadStarbases = 1;
    s.quadStars = 1;
    engine::rewriteGalaxyValue(s);
    forceNextDraw(s.rng, c.draw);
    EXPECT_EQ(t.step(Entry::DeathRay), Entry::CommandInput);
    EXPECT_EQ(testing_support::shownRows(t), c.printed);
    EXPECT_EQ(s.energy, c.energyAfter);
    // Ten less the three killed; the commander counts as one of them.
    EXPECT_EQ(s.zargothsLeft, 7);
    EXPECT_EQ(s.quadZargoths, 0);
    // No enemies, 1 starbase and 1 star give 11.
    EXPECT_EQ(s.galaxy.at(4, 4).number(), 11);
    EXPECT_EQ(s.commanders[2].row, 0);
    EXPECT_EQ(s.commanders[3].row, 6);
    for (int r = 1; r <= 8; ++r)
      for (int col = 1; col <= 8; ++col) {
        EXPECT_NE(s.sectorMap.at(r, col), engine::SectorCode::Zargoth);
        EXPECT_NE(s.sectorMap.at(r, col), engine::SectorCode::Commander);
      }
    EXPECT_EQ(s.sectorMap.at(5, 5), engine::SectorCode::Starbase);
    EXPECT_EQ(s.sectorMap.at(6, 6), engine::SectorCode::Star);
    EXPECT_EQ(s.sectorMap.at(4, 4), engine::SectorCode::Ship);
  }
}

TEST(DeathRay, AnnihilatingTheLastEnemiesWinsAtOnce) {
  TestGame t;
  readyToFire(t);
  addEnemy(t.s(), 1, 1);
  addEnemy(t.s(), 1, 2);
  // The galaxy's total equals the two enemies present, so clearing the quadrant ends the game with
  // a victory where it would otherwise return to the command input.
  t.s().zargothsLeft = 2;
  forceNextDraw(t.s().rng, 0.6f);
  EXPECT_EQ(t.step(Entry::DeathRay), Entry::Victory);
  EXPECT_EQ(t.s().zargothsLeft, 0);
}

// The enemies double but never beyond 9; a crowded quadrant of 13 keeps its
// 13, and entering it anew fills exactly as many records as it counts.
TEST(DeathRay, TransformationDuplicatesEnemiesWithinTheTable) {
  struct Case {
    // Up to nine enemies the result is the smaller of twice the number and 9: 4 gives 8, 5 gives
    // 9. Thirteen are already over that limit and must not be cut down to it.
    int present, after;
  } const cases[] = {{1, 2}, {4, 8}, {5, 9}, {9, 9}, {13, 13}};
  for (const Case& c : cases) {
    TestGame t;
    readyToFire(t);
    engine::GameState& s = t.s();
    s.shields = engine::Shields::Down;
    // Fills column 1 from top to bottom, then column 8. The thirteenth enemy, n = 12, stands at
    // 5-8, and none lands on the ship at 4-4.
    for (int n = 0; n < c.present; ++n) addEnemy(s, 1 + n % 8, n < 8 ? 1 : 8);
    s.quadStarbases = 1;
    s.quadStars = 3;
    engine::rewriteGalaxyValue(s);
    forceNextDraw(s.rng, 0.8f);
    EXPECT_EQ(t.step(Entry::DeathRay), Entry::EnterAtRandomSector);
    EXPECT_EQ(testing_support::shownRows(t), (Lines{"", "*MATTER/ANTI-MATTER TRANSFORMATION.",
                               "ZARGOTHS HIT BY MAIN BEAM DUPLICATED.", "ENTIRE QUADRANT DISORDERD."}));
    EXPECT_EQ(s.quadZargoths, c.after) << c.present;
    // The galaxy's total grows by the copies alone: from 5 to 9 enemies, 10 becomes 14.
    EXPECT_EQ(s.zargothsLeft, 10 + c.after - c.present);
    // The 13 stands for 1 starbase and 3 stars, so 9 enemies give 913.
    EXPECT_EQ(s.galaxy.at(4, 4).number(), c.after * 100 + 13);

    // The two entries are stepped by hand, because the enemy records are compared with the count
    // only after the quadrant has been set up again.
    EXPECT_EQ(t.step(Entry::EnterAtRandomSector), Entry::EnterQuadrant);
    t.step(Entry::EnterQuadrant);
    EXPECT_EQ(s.quadZargoths, c.after);
    EXPECT_EQ(recordsInUse(s), c.after) << c.present;
  }
}

TEST(DeathRay, TransformationOfAnEmptyQuadrantMakesPseudoStars) {
  TestGame t;
  readyToFire(t);
  // 0.9 lies in the transformation's range. With nothing to duplicate, it goes on as an overload
  // does, with pseudo-stars and the sector grid, and the galaxy's total stays at ten.
  forceNextDraw(t.s().rng, 0.9f);
  EXPECT_EQ(t.step(Entry::DeathRay), Entry::ShowSectorGrid);
  EXPECT_EQ(testing_support::shownRows(t), (Lines{"", "*MATTER/ANTI-MATTER TRANSFORMATION.",
                             " TEMPORARY PSEUDO-STARS CREATED FROM ENERGY."}));
  EXPECT_EQ(t.s().sectorMap.at(1, 1), engine::SectorCode::Star);
  EXPECT_EQ(t.s().zargothsLeft, 10);
}

// --- Ramming ------------------------------------------------------------------

// The state a blocked move hands over: the ship's old cell empty, its exact
// position inside the enemy's cell, and that cell as the rammed one.
void blockedAt(engine::GameState& s, int row, int col, float exactRow, float exactCol) {
  // The old cell must be emptied first, while the sector still holds the old position; the next
  // two lines overwrite it.
  s.sectorMap.at(static_cast<int>(s.sector.row), static_cast<int>(s.sector.col)) = engine::SectorCode::Empty;
  s.sector.row = exactRow;
  s.sector.col = exactCol;
  s.rammedCell = {static_cast<float>(row), static_cast<float>(col)};
}

TEST(Ramming, DestroysTheEnemyAndPutsTheShipInItsCell) {
  struct Case {
    bool commander, replacement;
    // Records 1 and 13 are tried, so the rammed enemy has to be found by its position and not by
    // its place in the table.
    int place;  // the enemy's record
    engine::SectorCode shipCode;
    Lines printed;
  } const cases[] = {
      {false, false, 1, engine::SectorCode::Ship,
       {"", "*** EMERGENCY ALERT ***", "*** COLLISION IMMINENT ***", "", "",
        " PATHFINDER RAMS ZARGOTH AT SECTOR 4 - 6",
        "*** ZARGOTH DESTROYED, PATHFINDER HEAVILY DAMAGED. ***"}},
      {true, true, 13, engine::SectorCode::Replacement,
       {"", "*** EMERGENCY ALERT ***", "*** COLLISION IMMINENT ***", "", "",
        " DERIVA RAVIVO RAMS ZARGOTH AT SECTOR 4 - 6",
        "*** ZARGOTH DESTROYED, DERIVA RAVIVO HEAVILY DAMAGED. ***"}},
  };
  for (const Case& c : cases) {
    TestGame t;
    constructedState(t.s(), 3, 7, 4, 3);
    engine::GameState& s = t.s();
    s.replacementShip = c.replacement;
    s.shields = engine::Shields::Up;
    s.quadStars = 2;
    // The record, the map cell and the count are set by hand to put the enemy into the chosen
    // record. The three have to agree.
    s.enemies[c.place].at.row = 4;
    s.enemies[c.place].at.col = 6;
    s.enemies[c.place].energy = c.commander ? 600 : 200;
    s.sectorMap.at(4, 6) = c.commander ? engine::SectorCode::Commander : engine::SectorCode::Zargoth;
    s.quadZargoths = 1;
    // Damage that is already there: the collision has to add to it, not replace it.
    s.damage[engine::Device::LongRangeSensors] = -2;
    // The move took the rammed commander off the list; a second commander
    // sharing the quadrant stays on it.
    s.commanders[2] = engine::Position{3, 7};
    blockedAt(s, 4, 6, 4.0f, 5.6f);

    // Predicts the damage from a copy of the generator, taken before the step. Devices 1 to 7 take
    // one draw each, in that order, and lose 1 plus four times the draw. Another draw made before
    // these would shift the expected values.
    engine::Random copy = s.rng;
    float expected[8] = {};
    for (int d = 1; d <= 7; ++d) expected[d] = s.damage[engine::Device(d)] - (copy.uniform() * 4.0f + 1.0f);

    EXPECT_EQ(t.step(Entry::RammingCollision), Entry::DamageTable);
    EXPECT_EQ(testing_support::shownRows(t), c.printed);

    EXPECT_EQ(s.sectorMap.at(4, 6), c.shipCode);
    EXPECT_EQ(s.sector.row, 4);
    EXPECT_EQ(s.sector.col, 6);
    EXPECT_EQ(s.enemies[c.place].energy, 0);
    EXPECT_EQ(s.quadZargoths, 0);
    EXPECT_EQ(s.zargothsLeft, 9);
    // The two stars are what remains of the quadrant's value.
    EXPECT_EQ(s.galaxy.at(3, 7).number(), 2);
    EXPECT_EQ(s.commanders[2], (engine::Position{3, 7}));
    // Ramming costs 500 of the 5000 units. The shields drop, but the energy stored in them is
    // kept.
    EXPECT_EQ(s.energy, 4500);
    EXPECT_EQ(s.shields, engine::Shields::Down);
    EXPECT_EQ(s.shieldEnergy, 3000);
    for (int d = 1; d <= 7; ++d) {
      EXPECT_EQ(s.damage[engine::Device(d)], expected[d]) << d;
      // A device loses at least 1. Device 3, the long-range sensors, started at -2 and so ends at
      // -3 or below.
      EXPECT_LE(s.damage[engine::Device(d)], (d == 3 ? -2.0f : 0.0f) - 1.0f);
    }
  }
}

TEST(Ramming, TheLastEnemyOfTheGalaxyWinsBeforeAnyoneFires) {
  TestGame t;
  constructedState(t.s());
  engine::GameState& s = t.s();
  addEnemy(s, 4, 5);
  addEnemy(s, 4, 7);  // would fire if the win did not come first
  // Set to 1 although two enemies are on the map: the galaxy's total decides the victory, not what
  // is left in the quadrant.
  s.zargothsLeft = 1;
  blockedAt(s, 4, 5, 4.0f, 5.0f);
  EXPECT_EQ(t.step(Entry::RammingCollision), Entry::Victory);
  // The ramming cost alone; a shot from the second enemy would have taken more.
  EXPECT_EQ(s.energy, 4500);
  EXPECT_EQ(s.zargothsLeft, 0);
}

TEST(Ramming, SurvivorsFireFromWhereTheMoveLeftTheShip) {
  // The survivor aims at the ship's exact position inside the rammed cell;
  // its fire takes the last energy, so the ship is lost without a lead-in and
  // never settles in that cell.
  TestGame t;
  constructedState(t.s());
  engine::GameState& s = t.s();
  s.replacementShip = true;  // never offered surrender
  // Ramming takes 500, which leaves 100 for the survivor's fire to use up.
  s.energy = 600;
  addEnemy(s, 4, 5);
  addEnemy(s, 5, 6, 2000);
  blockedAt(s, 4, 5, 4.2f, 4.7f);

  engine::Random copy = s.rng;
  // The seven damage draws come before the shot, so they are skipped and the eighth decides the
  // hit.
  for (int d = 1; d <= 7; ++d) copy.uniform();
  const float dr = 5.0f - 4.2f, dc = 6.0f - 4.7f;
  // Over a distance of about 1.53 even the smallest factor, 2, gives a hit of some 2620 units, far
  // above the 100 left. The engine's own square root is used because the energy is compared
  // exactly.
  const float hit = (copy.uniform() + 2.0f) * 2000.0f / engine::sqrtOf(dr * dr + dc * dc);

  EXPECT_EQ(t.step(Entry::RammingCollision), Entry::ShipDestroyedBare);
  EXPECT_EQ(s.energy, 100.0f - hit);
  EXPECT_EQ(s.sector.row, 4.2f);
  EXPECT_EQ(s.sector.col, 4.7f);
  EXPECT_NE(t.screenText().find("UNIT HIT ON DERIVA RAVIVO FROM ZARGOTH, SECTOR 5 - 6"),
            std::string::npos);
}

TEST(Ramming, AnEnemyWithoutARecordIsNamedByItsCell) {
  TestGame t;
  constructedState(t.s());
  engine::GameState& s = t.s();
  // The cell is marked on the map, but no enemy record is filled in. The position in the message
  // therefore has to come from the rammed cell.
  s.sectorMap.at(2, 2) = engine::SectorCode::Zargoth;
  s.quadZargoths = 1;
  blockedAt(s, 2, 2, 2.4f, 2.4f);
  EXPECT_EQ(t.step(Entry::RammingCollision), Entry::DamageTable);
  EXPECT_NE(t.screenText().find(" PATHFINDER RAMS ZARGOTH AT SECTOR 2 - 2"), std::string::npos);
  EXPECT_EQ(s.sectorMap.at(2, 2), engine::SectorCode::Ship);
  // The ship moves from 2.4, 2.4 to the whole numbers of the cell it has taken.
  EXPECT_EQ(s.sector.row, 2);
  EXPECT_EQ(s.sector.col, 2);
  EXPECT_EQ(recordsInUse(s), 0);
}

}  // namespace
