// The short-range scan: the grid and its panel, the condition with its colour
// and the docking box, the enemies' fire on the first scan after arrival, and
// the scan with the sensors out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::TestGame;

// A scan of a quadrant with one enemy, the ship in sector 4-5 of quadrant
// 3-6, and the screen it draws.
TEST(SectorGrid, DrawsTheGridBesideItsPanelAndChartsTheQuadrant) {
  TestGame t;
  engine::GameState& s = t.s();
  testing_support::constructedState(s, 3, 6, 4, 5);
  s.sectorMap.at(2, 3) = engine::SectorCode::Star;
  s.sectorMap.at(6, 7) = engine::SectorCode::Star;
  s.sectorMap.at(6, 2) = engine::SectorCode::Starbase;
  s.quadStars = 2;
  s.quadStarbases = 1;
  testing_support::addEnemy(s, 7, 4);
  s.zargothsLeft = 17;
  s.arrived = false;
  ASSERT_EQ(s.knownGalaxy.at(3, 6).number(), 999.0f);

  ASSERT_EQ(t.step(Entry::ShortRangeScan), Entry::ShowSectorGrid);
  ASSERT_EQ(t.step(Entry::ShowSectorGrid), Entry::CommandPrompt);
  const std::vector<std::string> expected = {
      "----------------------",
      ". . . . . . . .     STARDATE       2500",
      ". . * . . . . .     CONDITION     RED",
      ". . . . . . . .     QUADRANT           3 - 6",
      ". . . . P . . .     SECTOR             4 - 5",
      ". . . . . . . .     ENERGY             5000",
      ". B . . . . * .     PHOTON TORPEDOES  13",
      ". . . Z . . . .     ZARGOTHS LEFT     17",
      ". . . . . . . .     ENERGY SHEILDS   DOWN, 3000",
      "--------------------------",
  };
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(t.row(r), expected[r - 1]) << "row " << r;
  EXPECT_EQ(t.row(11), "");
  EXPECT_EQ(s.knownGalaxy.at(3, 6).number(), 112.0f);
  EXPECT_EQ(s.shortRangeScans, 2u);
  // The colour of the condition covers the whole scan.
  EXPECT_EQ(t.colours(1), "12x22 7x58");
  EXPECT_EQ(t.fg(9, 45), 12);
}

TEST(SectorGrid, ShowsKnockedOutShieldsWithTheirMinusSign) {
  TestGame t;
  testing_support::constructedState(t.s());
  t.s().shieldEnergy = -12.5f;
  t.step(Entry::ShowSectorGrid);
  EXPECT_EQ(t.row(9), ". . . . . . . .     ENERGY SHEILDS   DOWN,-12.5");
}

// The condition and its colour: a starbase in the box around the ship (cut
// at the edges) docks it and refills it, enemies make it red, and energy
// below a tenth of the full load yellow.
TEST(Condition, FollowsTheDockingBoxEnemiesAndEnergy) {
  struct Case {
    const char* name;
    int shipRow, shipCol;
    int baseRow, baseCol;  // 0: no starbase
    int enemies;
    float energy;
    bool replacementShip;
    const char* condition;
    int colour;
  };
  const float justBelow500 = std::nextafter(500.0f, 0.0f);
  const Case cases[] = {
      {"corner, starbase diagonal", 1, 1, 2, 2, 0, 5000, 0, "DOCKED", 9},
      {"corner, starbase two rows away", 1, 1, 3, 1, 0, 5000, 0, "GREEN", 10},
      {"far corner, starbase diagonal", 8, 8, 7, 7, 0, 5000, 0, "DOCKED", 9},
      {"far corner, starbase two columns away", 8, 8, 8, 6, 0, 5000, 0, "GREEN", 10},
      {"top edge, starbase below left", 1, 8, 2, 7, 0, 5000, 0, "DOCKED", 9},
      {"middle, starbase above right", 4, 4, 3, 5, 0, 5000, 0, "DOCKED", 9},
      {"middle, starbase two columns away", 4, 4, 4, 6, 0, 5000, 0, "GREEN", 10},
      {"docked beats enemies", 4, 4, 5, 4, 2, 1000, 0, "DOCKED", 9},
      {"enemies", 4, 4, 0, 0, 1, 5000, 0, "RED", 12},
      {"exactly a tenth of the full energy", 4, 4, 0, 0, 0, 500, 0, "GREEN", 10},
      {"just below a tenth", 4, 4, 0, 0, 0, justBelow500, 0, "YELLOW", 14},
      {"half a unit below", 4, 4, 0, 0, 0, 499.5f, 0, "YELLOW", 14},
      {"replacement ship, same threshold", 4, 4, 0, 0, 0, 499.5f, 1, "YELLOW", 14},
      {"replacement ship, full", 4, 4, 0, 0, 0, 2000, 1, "GREEN", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    engine::GameState& s = t.s();
    testing_support::constructedState(s, 4, 4, c.shipRow, c.shipCol);
    s.replacementShip = c.replacementShip;
    s.energy = c.energy;
    s.torpedoes = 2;
    s.shieldEnergy = 100;
    s.surrender = engine::Surrender::Abandoned;
    if (c.baseRow > 0) s.sectorMap.at(c.baseRow, c.baseCol) = engine::SectorCode::Starbase;
    for (int k = 0; k < c.enemies; ++k) testing_support::addEnemy(s, 8 - k, c.shipCol == 1 ? 8 : 1);
    s.arrived = false;

    EXPECT_EQ(t.step(Entry::ShortRangeScan), Entry::ShowSectorGrid);
    EXPECT_EQ(engine::conditionName(s.condition), c.condition);
    EXPECT_EQ(static_cast<int>(s.conditionColour), c.colour);
    EXPECT_EQ(t.con.foreground(), c.colour);
    const bool docked = c.colour == 9;
    const float full = c.replacementShip ? 2000.0f : 5000.0f;
    EXPECT_EQ(s.energy, docked ? full : c.energy);
    EXPECT_EQ(s.torpedoes, docked ? (c.replacementShip ? 8.0f : 13.0f) : 2.0f);
    EXPECT_EQ(s.surrender, docked ? engine::Surrender::None : engine::Surrender::Abandoned);
    // A command-1 scan never draws the enemies' fire.
    EXPECT_EQ(t.screenText().find("UNIT HIT"), std::string::npos);
  }
}

// The scan after the first arrival of a game: the condition is decided, the
// enemies fire, then the grid is drawn.
TEST(FirstScan, LetsTheEnemiesFireBeforeTheGrid) {
  TestGame t;
  engine::GameState& s = t.s();
  testing_support::constructedState(s, 4, 4, 4, 4);
  testing_support::addEnemy(s, 4, 8);
  s.arrived = true;
  t.run(Entry::ShortRangeScan);
  const std::vector<std::string> lines = t.transcript();
  std::size_t hit = lines.size(), grid = lines.size();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("UNIT HIT ON PATHFINDER FROM ZARGOTH, SECTOR 4 - 8") != std::string::npos) hit = k;
    if (lines[k] == "----------------------" && grid == lines.size()) grid = k;
  }
  ASSERT_LT(hit, lines.size());
  ASSERT_LT(grid, lines.size());
  EXPECT_LT(hit, grid);
  EXPECT_EQ(s.condition, engine::Condition::Red);
  EXPECT_LT(s.energy, 5000.0f);
  EXPECT_EQ(lines.back(), "COMMAND:?");
}

TEST(FirstScan, EndsWithTheShipLostWhenTheFireTakesTheLastEnergy) {
  TestGame t;
  engine::GameState& s = t.s();
  testing_support::constructedState(s, 4, 4, 4, 4);
  testing_support::addEnemy(s, 4, 5);
  s.energy = 100;
  s.arrived = true;
  t.term.line("N");  // the surrender offer is refused
  EXPECT_EQ(t.step(Entry::ShortRangeScan), Entry::ShipDestroyedFull);
  EXPECT_LE(s.energy, 0.0f);
  EXPECT_EQ(t.screenText().find("----------------------"), std::string::npos);
}

TEST(SensorsOut, NoGridNoChartButDockingStillRefills) {
  TestGame t;
  engine::GameState& s = t.s();
  testing_support::constructedState(s, 2, 7, 4, 4);
  s.sectorMap.at(5, 5) = engine::SectorCode::Starbase;
  s.energy = 300;
  s.damage[engine::Device::ShortRangeSensors] = -0.0001f;
  s.arrived = false;
  ASSERT_EQ(t.step(Entry::ShortRangeScan), Entry::CommandPrompt);
  EXPECT_EQ(t.row(1), "SHORT RANGE SENSORS ARE OUT");
  EXPECT_EQ(t.row(2), "");
  EXPECT_EQ(t.con.screen().cursorRow, 3);
  EXPECT_EQ(s.knownGalaxy.at(2, 7).number(), 999.0f);
  EXPECT_EQ(s.condition, engine::Condition::Docked);
  EXPECT_EQ(t.fg(1, 1), 9);
  EXPECT_EQ(s.energy, 5000.0f);
}

}  // namespace
