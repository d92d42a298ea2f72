// Quadrant entry: the map and enemy table rebuilt from the galaxy value, the
// commander as the last enemy placed, the free-cell search, the crowded
// quadrant of 13 enemies, the end of docking on arrival, and what follows
// the arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "galaxy/galaxy.h"
#include "rules/rules.h"
#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::TestGame;

// Counts over sectors 1 to 8 each way, leaving out place 0.
int countCells(const engine::GameState& s, engine::SectorCode code) {
  int n = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) n += s.sectorMap.at(r, c) == code;
  return n;
}

// Counts lines, not occurrences: a line that holds the text twice adds 1.
int countLines(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

// A state about to arrive in quadrant 2-3 at sector 5-5.
void arriving(engine::GameState& s, float value, std::uint32_t scansMade = 1) {
  testing_support::constructedState(s, 2, 3, 5, 5);
  // Clears the ship's own sector, so that a ship found at 5-5 afterwards was put there by the
  // arrival.
  s.sectorMap.at(5, 5) = engine::SectorCode::Empty;
  s.galaxy.at(2, 3) = engine::QuadrantValue(value);
  // With the default of 1 the arrival draws enemy fire; tests that want only the placing pass 0,
  // and the step then ends at the scan.
  s.shortRangeScans = scansMade;
}

TEST(QuadrantEntry, BuildsTheMapFromTheGalaxyValueWithTwoDrawsPerObject) {
  struct Case {
    float value;
    int enemies, starbases, stars;
  };
  // The hundreds are not limited to one digit: 1318 means 13 enemies, 1 starbase and 8 stars, and
  // 1000 means 10 enemies and nothing else.
  const Case cases[] = {
      {0, 0, 0, 0},   {5, 0, 0, 5},     {918, 9, 1, 8},   {1000, 10, 0, 0},
      {1318, 13, 1, 8}, {1207, 12, 0, 7}, {210, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TestGame t;
    engine::GameState& s = t.s();
    arriving(s, c.value, 0);
    // The ship's mark on the map depends on this flag: Replacement here, Ship without it.
    s.replacementShip = true;
    // Leftovers of the quadrant before: all of it goes.
    for (int i = 1; i <= engine::kEnemySlots; ++i) s.enemies[i].energy = 77;
    // If the old map were not cleared, this star would make the count of stars one too high.
    s.sectorMap.at(1, 1) = engine::SectorCode::Star;
    // A copy of the generator is moved on by two draws per object, so 918 with its 18 objects
    // takes 36. Equal states at the end show that the arrival drew exactly that many numbers.
    engine::Random expected = s.rng;
    for (int k = 0; k < 2 * (c.enemies + c.starbases + c.stars); ++k) expected.next();

    ASSERT_EQ(t.step(Entry::EnterQuadrant), Entry::ShortRangeScan);
    EXPECT_EQ(s.quadZargoths, float(c.enemies));
    EXPECT_EQ(s.quadStarbases, float(c.starbases));
    EXPECT_EQ(s.quadStars, float(c.stars));
    EXPECT_EQ(s.sectorMap.at(5, 5), engine::SectorCode::Replacement);
    EXPECT_EQ(countCells(s, engine::SectorCode::Replacement), 1);
    EXPECT_EQ(countCells(s, engine::SectorCode::Zargoth), c.enemies);
    EXPECT_EQ(countCells(s, engine::SectorCode::Starbase), c.starbases);
    EXPECT_EQ(countCells(s, engine::SectorCode::Star), c.stars);
    for (int i = 1; i <= engine::kEnemySlots; ++i) {
      EXPECT_EQ(s.enemies[i].energy, i <= c.enemies ? 200.0f : 0.0f) << "record " << i;
      if (i <= c.enemies) {
        EXPECT_EQ(s.sectorMap.at(int(s.enemies[i].at.row), int(s.enemies[i].at.col)), engine::SectorCode::Zargoth);
      }
    }
    EXPECT_EQ(s.rng.state, expected.state);
    EXPECT_TRUE(s.arrived);
    EXPECT_EQ(t.screenText().find_first_not_of(" \n"), std::string::npos) << "nothing printed";
  }
}

TEST(QuadrantEntry, TheLastEnemyPlacedBecomesTheOneCommander) {
  struct Case {
    const char* name;
    float value;
    std::vector<std::pair<float, float>> list;
    bool commander;
  };
  // A commander appears only if row and column both match and there is an enemy to convert. The
  // entries 3-2 and 2-4 each miss on the row or the column, 0-3 is a blanked entry that kept its
  // column, and the value 1 is a single star.
  const Case cases[] = {
      {"one entry", 301, {{2, 3}}, true},
      {"two entries naming the quadrant", 301, {{5, 5}, {2, 3}, {2, 3}}, true},
      {"no enemy to convert", 1, {{2, 3}}, false},
      {"entry elsewhere", 301, {{3, 2}, {2, 4}}, false},
      {"removed entry", 301, {{0, 3}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    engine::GameState& s = t.s();
    arriving(s, c.value, 0);
    for (std::size_t k = 0; k < c.list.size(); ++k) {
      // The list of commanders starts at entry 1, so the case's element k goes into entry k + 1.
      s.commanders[k + 1].row = c.list[k].first;
      s.commanders[k + 1].col = c.list[k].second;
    }
    t.step(Entry::EnterQuadrant);
    const int last = static_cast<int>(s.quadZargoths);
    EXPECT_EQ(countCells(s, engine::SectorCode::Commander), c.commander ? 1 : 0);
    for (int i = 1; i <= last; ++i) {
      const bool isCommander = c.commander && i == last;
      EXPECT_EQ(s.enemies[i].energy, isCommander ? 600.0f : 200.0f) << "record " << i;
      EXPECT_EQ(s.sectorMap.at(int(s.enemies[i].at.row), int(s.enemies[i].at.col)),
                isCommander ? engine::SectorCode::Commander : engine::SectorCode::Zargoth);
    }
  }
}

// The cell after (r, c) in the search: down the column, then the next
// column from the top, from 8-8 back to 1-1.
std::pair<int, int> searchNext(std::pair<int, int> cell) {
  // From 3-4 the search goes to 4-4, from 8-4 to 1-5, and from 8-8 to 1-1.
  if (cell.first < 8) return {cell.first + 1, cell.second};
  return {1, cell.second < 8 ? cell.second + 1 : 1};
}

TEST(PlaceInFreeCell, SearchesDownTheColumnFirstAndWrapsToTheTopLeft) {
  bool wrappedAtTheCorner = false;
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE(seed);
    engine::GameState s;
    s.rng.seed(seed);
    // The copy makes the same two draws in advance, which tells the test where the search will
    // start without moving the real generator.
    engine::GameState peek = s;
    // Values in braces are evaluated from left to right, so the first draw is surely the row and
    // the second the column.
    const std::pair<int, int> drawn = {int(engine::randomCell(peek)), int(engine::randomCell(peek))};
    for (int r = 1; r <= 8; ++r)
      for (int c = 1; c <= 8; ++c) s.sectorMap.at(r, c) = engine::SectorCode::Star;
    // Free the cell the search must find, one later in its order, and the
    // drawn cell's neighbour across the row, which it must not take first.
    const std::pair<int, int> first = searchNext(drawn);
    // Three steps after the drawn cell, so it is free as well but must lose to the first one.
    const std::pair<int, int> later = searchNext(searchNext(first));
    // The next column in the same row, with 8 wrapping to 1. A search that went along the row
    // would stop here.
    const std::pair<int, int> across = {drawn.first, drawn.second % 8 + 1};
    for (auto cell : {first, later, across}) s.sectorMap.at(cell.first, cell.second) = engine::SectorCode::Empty;
    const engine::Position found = engine::placeInFreeCell(s);
    EXPECT_EQ(found.row, float(first.first));
    EXPECT_EQ(found.col, float(first.second));
    EXPECT_EQ(s.rng.state, peek.rng.state) << "two draws, whatever the search";
    wrappedAtTheCorner |= drawn == std::make_pair(8, 8);
  }
  // Shows that at least one of the seeds drew 8-8; without this the wrap to 1-1 could go untested
  // unnoticed.
  EXPECT_TRUE(wrappedAtTheCorner);
}

TEST(RemoveCommander, BlanksTheRowOfTheFirstMatchOnly) {
  engine::GameState s;
  // The first pair is only a filler, so that list[i] lines up with commanders[i].
  const float list[5][2] = {{0, 0}, {3, 4}, {5, 6}, {3, 4}, {6, 5}};
  for (int i = 1; i <= 4; ++i) {
    s.commanders[i].row = list[i][0];
    s.commanders[i].col = list[i][1];
  }
  // No entry names 7-7, so the call must leave the list as it is.
  engine::removeCommander(s, {7, 7});
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.commanders[i].row, list[i][0]);
  engine::removeCommander(s, {3, 4});
  EXPECT_EQ(s.commanders[1].row, 0.0f);
  EXPECT_EQ(s.commanders[1].col, 4.0f);
  EXPECT_EQ(s.commanders[3].row, 3.0f);
  // Entry 1 still has column 4 but its row is 0, so it no longer matches and the second call
  // reaches entry 3.
  engine::removeCommander(s, {3, 4});
  EXPECT_EQ(s.commanders[3].row, 0.0f);
  EXPECT_EQ(s.commanders[2].row, 5.0f);
  EXPECT_EQ(s.commanders[4].row, 6.0f);
}

// Nine enemies and four commanders: all 13 are placed and all fire; the next
// quadrant keeps none of them.
TEST(QuadrantEntry, ACrowdedQuadrantPlacesAndFightsAllThirteen) {
  TestGame t;
  engine::GameState& s = t.s();
  // 13 enemies, no starbase and 5 stars, with one scan already made so that the enemies fire on
  // arrival.
  arriving(s, 1305);
  s.energy = 1e6f;  // enough to live through thirteen volleys
  // All four entries name this quadrant, yet only the last enemy placed is converted: 12 ordinary
  // enemies and 1 commander.
  for (int i = 1; i <= 4; ++i) {
    s.commanders[i].row = 2;
    s.commanders[i].col = 3;
  }
  s.galaxy.at(2, 4) = engine::QuadrantValue(201);
  ASSERT_EQ(t.step(Entry::EnterQuadrant), Entry::CommandPrompt);
  EXPECT_EQ(s.quadZargoths, 13.0f);
  EXPECT_EQ(countCells(s, engine::SectorCode::Zargoth), 12);
  EXPECT_EQ(countCells(s, engine::SectorCode::Commander), 1);
  EXPECT_EQ(s.enemies[13].energy, 600.0f);
  EXPECT_EQ(countLines(t.transcript(), "UNIT HIT ON PATHFINDER"), 13);

  // The state is carried into a fresh game so that its transcript holds only the second quadrant's
  // hits.
  TestGame next;
  next.s() = s;
  next.s().quadrant.col = 4;
  next.s().energy = 1e6f;
  ASSERT_EQ(next.step(Entry::EnterAtRandomSector), Entry::EnterQuadrant);
  ASSERT_EQ(next.step(Entry::EnterQuadrant), Entry::CommandPrompt);
  // The value 201 puts enemies in records 1 and 2, so records 3 to 13 must have lost what the
  // crowded quadrant left in them.
  for (int i = 3; i <= engine::kEnemySlots; ++i) EXPECT_EQ(next.s().enemies[i].energy, 0.0f) << i;
  EXPECT_EQ(countLines(next.transcript(), "UNIT HIT ON PATHFINDER"), 2);
}

// Arriving anywhere ends docking: the starbase the ship was docked at is not
// in the new map, so it neither shelters the ship from the arrival fire nor
// refills it at the prompt. Other conditions stay until the next scan.
TEST(QuadrantEntry, ADockedShipArrivesMoving) {
  struct Case {
    const char* name;
    Entry arrival;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"tractor beam", Entry::EnterQuadrant, "DOCKED", "MOVING"},
      {"teleport, rescue or duplication", Entry::EnterAtRandomSector, "DOCKED", "MOVING"},
      {"starbase just destroyed", Entry::EnterQuadrant, "RIDICULOUS", "RIDICULOUS"},
      {"red", Entry::EnterQuadrant, "RED", "RED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    engine::GameState& s = t.s();
    arriving(s, 212);
    s.condition = testing_support::conditionNamed(c.before);
    // Set to Docked in each case and expected unchanged below: arrival changes the condition but
    // not its colour.
    s.conditionColour = engine::ConditionColour::Docked;
    t.con.setColor(9, 0);
    Entry e = c.arrival;
    while (e == Entry::EnterQuadrant || e == Entry::EnterAtRandomSector) e = t.step(e);
    EXPECT_EQ(e, Entry::CommandPrompt);
    EXPECT_EQ(engine::conditionName(s.condition), c.after);
    EXPECT_EQ(s.conditionColour, engine::ConditionColour::Docked);
    EXPECT_EQ(t.con.foreground(), 9);
    const std::vector<std::string> lines = t.transcript();
    EXPECT_EQ(countLines(lines, "STARBASE SHIELDS PROTECT"), 0);
    // The value 212 has two enemies, and both hit the ship, even in the cases where it was docked
    // before arriving.
    EXPECT_EQ(countLines(lines, "UNIT HIT ON PATHFINDER"), 2);
    EXPECT_LT(s.energy, 5000.0f);
  }
}

TEST(QuadrantEntry, TheFirstArrivalScansLaterOnesDrawFire) {
  struct Case {
    const char* name;
    std::uint32_t scansMade;
    float energy;
    Entry next;
  };
  // Any count of scans above zero draws fire. The single enemy of value 100 is enough to end a
  // ship with 20 energy, while one with 5000 reaches the prompt.
  const Case cases[] = {
      {"first of the game", 0, 5000, Entry::ShortRangeScan},
      {"later, ship survives", 1, 5000, Entry::CommandPrompt},
      {"later, fire takes the last energy", 4, 20, Entry::ShipDestroyedFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    engine::GameState& s = t.s();
    arriving(s, 100, c.scansMade);
    s.energy = c.energy;
    t.term.line("N");  // refuses the surrender a weak ship is offered
    EXPECT_EQ(t.step(Entry::EnterQuadrant), c.next);
    const bool fired = c.scansMade != 0;
    EXPECT_EQ(countLines(t.transcript(), "UNIT HIT ON"), fired ? 1 : 0);
    EXPECT_TRUE(s.arrived);
  }
}

}  // namespace
