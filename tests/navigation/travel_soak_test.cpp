// A long random soak of the travel sequence: a hundred thousand moves with
// random courses, warp factors, crowded quadrants, supernovae, tractor beams
// and edge encounters. Whatever happens, the ship stays on the map, every
// position and table entry stays in range, and the map holds one ship.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::constructedState;
using testing_support::TestGame;

bool isWholeCell(float x) { return x >= 1 && x <= 8 && x == std::floor(x); }

// Enemies, starbases and stars on the sector map.
int objectsOnMap(const engine::GameState& s) {
  int n = 0;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c)
      if (s.sectorMap.at(r, c) != engine::SectorCode::Empty && s.sectorMap.at(r, c) != engine::SectorCode::Ship &&
          s.sectorMap.at(r, c) != engine::SectorCode::Replacement)
        ++n;
  return n;
}

// A fresh galaxy around a random position: random quadrant values, some
// quadrants already destroyed, commanders only in quadrants still alive.
void randomGalaxy(TestGame& t, std::mt19937& pick, unsigned seed) {
  std::uniform_int_distribution<int> cell(1, 8), pct(0, 99);
  engine::GameState& s = t.s();
  constructedState(s, cell(pick), cell(pick), cell(pick), cell(pick));
  s.rng.seed(seed);
  s.zargothsLeft = 0;
  s.starbasesTotal = 0;
  for (int r = 1; r <= 8; ++r) {
    for (int c = 1; c <= 8; ++c) {
      const int enemies = pct(pick) < 40 ? pct(pick) % 4 : 0;
      const int bases = pct(pick) < 10 ? 1 : 0;
      s.galaxy.at(r, c) = engine::QuadrantValue(static_cast<float>(enemies * 100 + bases * 10 + pct(pick) % 9));
      if (pct(pick) < 5 && (r != s.quadrant.row || c != s.quadrant.col))
        s.galaxy.at(r, c) = engine::QuadrantValue(1000);
      else
        s.zargothsLeft += static_cast<float>(enemies), s.starbasesTotal += bases;
    }
  }
  for (int i = 1; i <= 4; ++i) {
    const int r = cell(pick), c = cell(pick);
    if (pct(pick) < 70 && s.galaxy.at(r, c).number() <= 999)
      s.commanders[i].row = r, s.commanders[i].col = c;
  }
  s.missionYears = pct(pick) < 10 ? 2.0f : 30.0f;
  s.edgeCount = static_cast<float>(1 + pct(pick) % 3);
  s.replacementShip = pct(pick) < 20;
  for (int d = 1; d <= 7; ++d)
    s.damage[engine::Device(d)] = pct(pick) < 20 ? -static_cast<float>(pct(pick)) / 10 : 0;
}

float randomCourse(std::mt19937& pick) {
  std::uniform_int_distribution<int> kind(0, 3), whole(1, 8);
  std::uniform_real_distribution<float> any(1.0f, 9.0f);
  switch (kind(pick)) {
    case 0:
      return static_cast<float>(whole(pick));
    case 1:
      return 8.9999f;
    default: {
      const float c = any(pick);
      return c < 9.0f ? c : 8.9999f;
    }
  }
}

float randomWarp(std::mt19937& pick) {
  static const float kWarps[] = {0, 0.1f, 0.2f, 0.25f, 0.5f, 1, 1.5f, 2, 3, 5, 8, 12};
  std::uniform_int_distribution<int> kind(0, 15);
  std::uniform_real_distribution<float> any(0.0f, 12.0f);
  const int k = kind(pick);
  return k < 12 ? kWarps[k] : any(pick);
}

// Every table entry a move can touch, checked after every stage.
void expectInRange(const engine::GameState& s, Entry next, long move) {
  ASSERT_TRUE(isWholeCell(s.quadrant.row) && isWholeCell(s.quadrant.col))
      << "move " << move << ": quadrant " << s.quadrant.row << "-" << s.quadrant.col;
  ASSERT_LE(s.edgeCount, 3) << "move " << move;
  for (int i = 1; i <= 4; ++i) {
    const float r = s.commanders[i].row, c = s.commanders[i].col;
    if (r < 0.5f) continue;
    ASSERT_TRUE(isWholeCell(r) && isWholeCell(c)) << "move " << move;
    // No commander survives in a quadrant a supernova destroyed.
    ASSERT_LE(s.galaxy.at(static_cast<int>(r), static_cast<int>(c)).number(), 999) << "move " << move;
  }
  for (int d = 1; d <= 7; ++d) ASSERT_LE(s.damage[engine::Device(d)], 0) << "move " << move;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c)
      ASSERT_LE(static_cast<int>(s.sectorMap.at(r, c)), static_cast<int>(engine::SectorCode::Commander))
          << "move " << move;
  if (next == Entry::RammingCollision) {
    const engine::Position cell = s.rammedCell;
    ASSERT_TRUE(isWholeCell(cell.row) && isWholeCell(cell.col)) << "move " << move;
    ASSERT_TRUE(s.sector.row >= 0.5f && s.sector.row < 8.5f && s.sector.col >= 0.5f &&
                s.sector.col < 8.5f)
        << "move " << move;
    ASSERT_TRUE(
        s.sectorMap.at(static_cast<int>(cell.row), static_cast<int>(cell.col)) == engine::SectorCode::Zargoth ||
        s.sectorMap.at(static_cast<int>(cell.row), static_cast<int>(cell.col)) == engine::SectorCode::Commander)
        << "move " << move;
  }
  // A crossing leaves the position off the map until the arrival draws a
  // new cell; everywhere else the ship stands in a whole cell.
  if (next == Entry::CommandPrompt || next == Entry::EnterQuadrant || next == Entry::MoveShip ||
      next == Entry::TravelEvents || next == Entry::EngageEngines) {
    ASSERT_TRUE(isWholeCell(s.sector.row) && isWholeCell(s.sector.col))
        << "move " << move << ": sector " << s.sector.row << "-" << s.sector.col;
  }
  if (next == Entry::CommandPrompt) {
    int ships = 0;
    for (int r = 1; r <= 8; ++r)
      for (int c = 1; c <= 8; ++c)
        if (s.sectorMap.at(r, c) == engine::SectorCode::Ship || s.sectorMap.at(r, c) == engine::SectorCode::Replacement) ++ships;
    ASSERT_EQ(ships, 1) << "move " << move;
    ASSERT_EQ(s.sectorMap.at(static_cast<int>(s.sector.row), static_cast<int>(s.sector.col)),
              engine::shipCode(s))
        << "move " << move;
  }
}

TEST(TravelSoak, HundredThousandMovesStayOnTheMapAndInTheTables) {
  TestGame t;
  engine::GameState& s = t.s();
  std::mt19937 pick(20261222);
  std::uniform_int_distribution<int> pct(0, 99);
  long moves = 0, games = 0, arrivals = 0, blocked = 0, crossings = 0, rams = 0, tractors = 0,
       endings = 0;
  bool fresh = true;
  while (moves < 100000) {
    if (fresh) {
      randomGalaxy(t, pick, static_cast<unsigned>(++games));
      fresh = false;
      // Build the quadrant the way every arrival does.
      Entry e = Entry::EnterQuadrant;
      while (e == Entry::EnterQuadrant) e = t.step(e);
      if (e != Entry::CommandPrompt) {
        fresh = true;
        continue;
      }
    }
    // Keep clear of the surrender offer, which would wait for a keyboard.
    s.energy = 5000;
    s.capture = engine::Capture::None;
    s.shields = pct(pick) < 30 ? engine::Shields::Up : engine::Shields::Down;
    s.condition = pct(pick) < 10 ? engine::Condition::Docked : engine::Condition::Moving;
    s.course = randomCourse(pick);
    s.warp = randomWarp(pick);
    ++moves;
    const int objects = objectsOnMap(s);
    Entry e = Entry::SupernovaCheck;
    for (int stage = 0; stage < 16; ++stage) {
      const Entry from = e;
      e = t.step(e);
      // A move that ends inside its quadrant leaves every object in place.
      if (from == Entry::MoveShip && e == Entry::CommandPrompt) {
        ASSERT_EQ(objectsOnMap(s), objects) << "move " << moves;
      }
      expectInRange(s, e, moves);
      if (HasFatalFailure()) return;
      if (e == Entry::Warp12) e = Entry::TravelEvents;  // as when the portal is missed
      if (from == Entry::SupernovaCheck && e == Entry::EnterQuadrant) ++tractors;
      if (from == Entry::MoveShip && e == Entry::EnterAtRandomSector) ++crossings;
      if (e != Entry::SupernovaCheck && e != Entry::EngageEngines && e != Entry::TravelEvents &&
          e != Entry::MoveShip && e != Entry::EnterAtRandomSector && e != Entry::EnterQuadrant)
        break;
    }
    if (e == Entry::CommandPrompt) {
      ++arrivals;
      const int lastLine = t.con.screen().cursorRow - 1;
      if (t.row(lastLine).find("BLOCKED BY OBJECT AT SECTOR") != std::string::npos) ++blocked;
    } else if (e == Entry::RammingCollision) {
      ++rams;
      fresh = true;
    } else {
      ++endings;
      fresh = true;
    }
  }
  // The soak reached every way a move can end.
  EXPECT_GT(arrivals, 1000);
  EXPECT_GT(blocked, 100);
  EXPECT_GT(crossings, 1000);
  EXPECT_GT(rams, 100);
  EXPECT_GT(tractors, 100);
  EXPECT_GT(endings, 100);
}

}  // namespace
