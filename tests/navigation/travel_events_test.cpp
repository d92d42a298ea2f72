// The events of travel, each forced by choosing a seed whose draws, taken in
// the order the rules give, bring it about: the supernova and what it takes
// with it, the tractor beam, the enemies' fire before the move, repairs in
// flight, space storms and truces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::addEnemy;
using testing_support::constructedState;
using testing_support::TestGame;

using Draws = std::vector<float>;

// Replays the first n draws of a seed on a generator of its own, so the game's is left alone.
// Element 0 is the first draw; what a draw decides depends on the step under test.
Draws drawsOf(std::uint64_t seed, int n = 8) {
  engine::Random r;
  r.seed(seed);
  Draws d;
  for (int i = 0; i < n; ++i) d.push_back(r.uniform());
  return d;
}
// The whole hundredths of a chance draw, and a random row or column.
int hundredthsOf(float r) { return static_cast<int>(std::floor(r * 100.0 + 0.5)); }
// Maps a draw from 0 up to but not including 1 onto 1 to 8: 0.5 gives floor(4.0) + 1 = 5.
int cellOf(float r) { return static_cast<int>(std::floor(r * 8.0)) + 1; }
int deviceOf(float r) { return static_cast<int>(std::floor(7.0f * r)) + 1; }

// Tries seeds upward from 1 and returns the first whose opening eight draws satisfy wanted, so the
// same generator gives the same seed on each run. The predicate must not look beyond element 7.
std::uint64_t seedWhere(const std::function<bool(const Draws&)>& wanted) {
  for (std::uint64_t seed = 1; seed < 1000000; ++seed)
    if (wanted(drawsOf(seed))) return seed;
  ADD_FAILURE() << "no seed found";
  return 1;
}

// The generator's state after `n` draws of `seed`.
std::uint64_t stateAfter(std::uint64_t seed, int n) {
  // When the game's generator state equals this one, the step took n draws, no more and no fewer.
  engine::Random r;
  r.seed(seed);
  for (int i = 0; i < n; ++i) r.uniform();
  return r.state;
}

void expectScreen(const TestGame& t, const std::vector<std::string>& rows,
                  const std::string& name) {
  // All 24 rows are compared, and rows past the end of the list must be empty; an empty list
  // therefore demands a blank screen.
  for (int r = 1; r <= 24; ++r) {
    const std::string want = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
    EXPECT_EQ(t.row(r), want) << name << ", row " << r;
  }
}

// Parentheses matter: this is 49 asterisks, where braces would make a string of two characters
// with the codes 49 and 42.
const std::string kStars(49, '*');

std::string novaLine(int row, int col) {
  return "********* SUPERNOVA IN QUADRANT " + std::to_string(row) + " - " + std::to_string(col);
}

// A state whose ship sits away from the quadrant the seed's supernova strikes.
struct NovaGame {
  explicit NovaGame(std::uint64_t seed) {
    const Draws d = drawsOf(seed);
    novaRow = cellOf(d[0]);
    novaCol = cellOf(d[1]);
    // The ship gets the row after the struck one, 3 giving 4 and 8 wrapping to 1. The column is
    // shared, so a test can put the ship in the struck quadrant by setting the row alone.
    constructedState(t.s(), novaRow % 8 + 1, novaCol, 4, 4);
    // Seeded after the state is built, so that the step's first draw is d[0].
    t.s().rng.seed(seed);
  }
  TestGame t;
  int novaRow, novaCol;
};

TEST(SupernovaCheck, DestroysAQuadrantAndEveryCommanderInIt) {
  // Supernova, then a tractor beam: the two commanders of the dead quadrant
  // are gone, so the beam comes from the third, elsewhere.
  const std::uint64_t seed = seedWhere(
      [](const Draws& d) { return hundredthsOf(d[2]) >= 91 && hundredthsOf(d[3]) >= 91; });
  NovaGame n(seed);
  engine::GameState& s = n.t.s();
  // 312 stands for 3 enemies and 1 starbase among its stars. The supernova takes them from the
  // totals: 10 - 3 leaves 7 enemies, 2 - 1 leaves 1 starbase.
  s.galaxy.at(n.novaRow, n.novaCol) = engine::QuadrantValue(312);
  s.zargothsLeft = 10;
  s.starbasesTotal = 2;
  s.commanders[1].row = n.novaRow, s.commanders[1].col = n.novaCol;
  s.commanders[2].row = n.novaRow, s.commanders[2].col = n.novaCol;
  s.commanders[3].row = 2, s.commanders[3].col = 7;
  const Draws d = drawsOf(seed);

  EXPECT_EQ(n.t.step(Entry::SupernovaCheck), Entry::EnterQuadrant);
  // 1000 marks a destroyed quadrant, in the galaxy and the known galaxy alike; further down, row 0
  // marks a removed commander.
  EXPECT_EQ(s.galaxy.at(n.novaRow, n.novaCol).number(), 1000);
  EXPECT_EQ(s.knownGalaxy.at(n.novaRow, n.novaCol).number(), 1000);
  EXPECT_EQ(s.zargothsLeft, 7);
  EXPECT_EQ(s.starbasesTotal, 1);
  EXPECT_EQ(s.commanders[1].row, 0);
  EXPECT_EQ(s.commanders[2].row, 0);
  EXPECT_EQ(s.quadrant.row, 2);
  EXPECT_EQ(s.quadrant.col, 7);
  // Draws 0 to 3 went on the struck row and column and the two chances, so the arrival cell comes
  // from draws 4 and 5.
  EXPECT_EQ(s.sector.row, cellOf(d[4]));
  EXPECT_EQ(s.sector.col, cellOf(d[5]));
  expectScreen(n.t,
               {"", kStars, novaLine(n.novaRow, n.novaCol),
                "ALL THE MATTER IN THIS QUADRANT CONVERTED TO ENERGY.",
                "FROM NOW ON, ANY VESSEL STOPPING IN THIS QUADRANT", "WILL BE TOTALLY ENERGIZED.",
                kStars, "", "", " PATHFINDER CAUGHT IN MAGNETIC TRACTOR BEAM.", ""},
               "supernova");
}

TEST(SupernovaCheck, ChanceMustReachNinetyOneHundredths) {
  // One below the limit, the limit itself, and the top of the range, which rounding reaches from
  // 0.995 up.
  for (int k : {90, 91, 100}) {
    const std::uint64_t seed = seedWhere(
        [k](const Draws& d) { return hundredthsOf(d[2]) == k && hundredthsOf(d[3]) < 91; });
    NovaGame n(seed);
    // The value 5 holds no enemy and no starbase, so destroying this quadrant leaves the totals
    // alone and cannot bring on victory.
    n.t.s().galaxy.at(n.novaRow, n.novaCol) = engine::QuadrantValue(5);
    EXPECT_EQ(n.t.step(Entry::SupernovaCheck), Entry::EngageEngines) << k;
    EXPECT_EQ(n.t.s().galaxy.at(n.novaRow, n.novaCol).number(), k >= 91 ? 1000 : 5) << k;
    EXPECT_EQ(n.t.s().rng.state, stateAfter(seed, 4)) << k;
  }
}

TEST(SupernovaCheck, InTheShipsQuadrantEndsTheGame) {
  const std::uint64_t seed = seedWhere([](const Draws& d) { return hundredthsOf(d[2]) >= 91; });
  NovaGame n(seed);
  engine::GameState& s = n.t.s();
  s.quadrant.row = n.novaRow;
  s.galaxy.at(n.novaRow, n.novaCol) = engine::QuadrantValue(312);
  EXPECT_EQ(n.t.step(Entry::SupernovaCheck), Entry::GameOver);
  EXPECT_EQ(s.knownGalaxy.at(n.novaRow, n.novaCol).number(), 1000);
  // Only the known galaxy is marked here; the galaxy value and the totals stay as they were.
  EXPECT_EQ(s.galaxy.at(n.novaRow, n.novaCol).number(), 312);
  EXPECT_EQ(s.zargothsLeft, 10);
  EXPECT_EQ(s.starbasesTotal, 1);
  EXPECT_EQ(s.rng.state, stateAfter(seed, 3));  // no tractor-beam draw
  expectScreen(n.t,
               {"", kStars, novaLine(n.novaRow, n.novaCol),
                "ALL THE MATTER IN THIS QUADRANT CONVERTED TO ENERGY.", "",
                "UNFORTUNATELY, THE PATHFINDER WAS IN THIS QUADRANT."},
               "own quadrant");
}

TEST(SupernovaCheck, TakingTheLastEnemiesWinsAtOnce) {
  const std::uint64_t seed = seedWhere([](const Draws& d) { return hundredthsOf(d[2]) >= 91; });
  NovaGame n(seed);
  engine::GameState& s = n.t.s();
  s.galaxy.at(n.novaRow, n.novaCol) = engine::QuadrantValue(312);
  // Just the three enemies of the value 312: none is left after the supernova, and the step
  // returns victory before the beam's chance is drawn.
  s.zargothsLeft = 3;
  EXPECT_EQ(n.t.step(Entry::SupernovaCheck), Entry::Victory);
  EXPECT_EQ(s.zargothsLeft, 0);
  EXPECT_EQ(s.rng.state, stateAfter(seed, 3));
}

TEST(SupernovaCheck, TractorBeamPullsTheShipToTheFirstCommanderLeft) {
  const std::uint64_t seed =
      seedWhere([](const Draws& d) { return hundredthsOf(d[2]) < 91 && hundredthsOf(d[3]) >= 91; });
  NovaGame n(seed);
  engine::GameState& s = n.t.s();
  s.commanders[1].row = 0, s.commanders[1].col = 5;  // removed
  // The beam follows the order of the list: entry 1 is removed, so entry 2 at 6 - 3 is taken and
  // entry 3 is passed over.
  s.commanders[2].row = 6, s.commanders[2].col = 3;
  s.commanders[3].row = 1, s.commanders[3].col = 1;
  s.damage[engine::Device::WarpEngines] = -0.5f;
  s.damage[engine::Device::LongRangeSensors] = -3;
  s.shields = engine::Shields::Up;
  const Draws d = drawsOf(seed);
  EXPECT_EQ(n.t.step(Entry::SupernovaCheck), Entry::EnterQuadrant);
  EXPECT_EQ(s.quadrant.row, 6);
  EXPECT_EQ(s.quadrant.col, 3);
  EXPECT_EQ(s.sector.row, cellOf(d[4]));
  EXPECT_EQ(s.sector.col, cellOf(d[5]));
  EXPECT_EQ(s.timeRoll, d[6]);
  EXPECT_EQ(s.stardate, 2500.5f);
  EXPECT_EQ(s.energy, 5000);  // no shield cost: the move never started
  // The beam also repairs devices by one, stopping at 0: -0.5 becomes 0 and -3 becomes -2.
  EXPECT_EQ(s.damage[engine::Device::WarpEngines], 0);
  EXPECT_EQ(s.damage[engine::Device::LongRangeSensors], -2);
  EXPECT_EQ(s.damage[engine::Device::ShortRangeSensors], 0);
  EXPECT_EQ(s.commanders[2].row, 6);  // he stays on the list
  expectScreen(n.t, {"", " PATHFINDER CAUGHT IN MAGNETIC TRACTOR BEAM.", ""}, "tractor");
}

TEST(SupernovaCheck, DestroyedQuadrantDrawsNoChanceForTheSupernova) {
  // The third draw is the tractor beam's when the drawn quadrant is dead.
  const std::uint64_t seed =
      seedWhere([](const Draws& d) { return hundredthsOf(d[2]) >= 91 && hundredthsOf(d[3]) < 91; });
  // The third draw is high enough for a beam and the fourth is not, so a step that spent the third
  // on a supernova chance would bring no beam and fail here.
  NovaGame n(seed);
  engine::GameState& s = n.t.s();
  s.galaxy.at(n.novaRow, n.novaCol) = engine::QuadrantValue(1000);
  s.commanders[1].row = 2, s.commanders[1].col = 2;
  const Draws d = drawsOf(seed);
  EXPECT_EQ(n.t.step(Entry::SupernovaCheck), Entry::EnterQuadrant);
  EXPECT_EQ(s.quadrant.row, 2);
  EXPECT_EQ(s.sector.row, cellOf(d[3]));
  EXPECT_EQ(s.timeRoll, d[5]);
}

TEST(SupernovaCheck, TractorBeamWithNoCommanderLeftDoesNothing) {
  const std::uint64_t seed =
      seedWhere([](const Draws& d) { return hundredthsOf(d[2]) < 91 && hundredthsOf(d[3]) >= 91; });
  NovaGame n(seed);
  // The beam's chance succeeds but no commander is on the list, so the move goes on to the engines
  // and no arrival cell is drawn: the count stays at four draws.
  EXPECT_EQ(n.t.step(Entry::SupernovaCheck), Entry::EngageEngines);
  EXPECT_EQ(n.t.s().rng.state, stateAfter(seed, 4));
  EXPECT_EQ(n.t.s().quadrant.row, n.novaRow % 8 + 1);
  expectScreen(n.t, {}, "no commander");
}

TEST(TravelEvents, TheEnemiesFireBeforeTheMove) {
  struct FireCase {
    const char* answer;
    Entry next;
  };
  // Low on energy: the surrender offer comes. Yes stops the move for the
  // capture; no lets the enemy's fire destroy the ship.
  const FireCase cases[] = {{"Y", Entry::CommandPrompt}, {"N", Entry::ShipDestroyedBare}};
  for (const FireCase& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s, 4, 4, 4, 4);
    addEnemy(s, 4, 6);
    s.energy = 100;
    // Warp 2 would repair a device by 1 in flight and bring the tubes from -1 to 0; finding them
    // still at -1 shows that the step ended before the repairs.
    s.warp = 2;
    s.damage[engine::Device::PhotonTubes] = -1;
    t.term.line(c.answer);
    EXPECT_EQ(t.step(Entry::TravelEvents), c.next) << c.answer;
    EXPECT_EQ(s.damage[engine::Device::PhotonTubes], -1) << c.answer;  // no repairs in flight
    EXPECT_NE(t.screenText().find("DO YOU SURRENDER:? " + std::string(c.answer)),
              std::string::npos);
  }
}

TEST(TravelEvents, DevicesRepairInFlightByHalfTheWarpFactor) {
  struct RepairCase {
    float warp, before, after;
  };
  // Repair is half the warp factor and stops at 0: warp 2 lifts -1.5 to -0.5 and -0.5 to 0, warp
  // 12 lifts -7 to -1, warp 0 changes nothing.
  const RepairCase cases[] = {{2, -1.5f, -0.5f},  {2, -0.5f, 0}, {2, -1, 0},  {2, 0, 0},
                              {0.5f, -1, -0.75f}, {0, -1, -1},   {12, -7, -1}};
  // A first chance above 20 rules out storms and truces, so the repairs stand alone and the step
  // takes one draw.
  const std::uint64_t seed = seedWhere([](const Draws& d) { return hundredthsOf(d[0]) > 20; });
  for (const RepairCase& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    s.rng.seed(seed);
    s.warp = c.warp;
    for (int dev = 1; dev <= 7; ++dev) s.damage[engine::Device(dev)] = c.before;
    EXPECT_EQ(t.step(Entry::TravelEvents), Entry::MoveShip);
    for (int dev = 1; dev <= 7; ++dev)
      EXPECT_EQ(s.damage[engine::Device(dev)], c.after) << c.warp << " " << c.before;
    EXPECT_EQ(s.rng.state, stateAfter(seed, 1));
    expectScreen(t, {}, "repairs");
  }
}

TEST(TravelEvents, AnEventNeedsAChanceOfTwentyHundredthsOrLess) {
  // With nothing damaged a truce changes nothing: the event shows only in
  // its two further draws.
  for (int k : {20, 21}) {
    const std::uint64_t seed = seedWhere(
        [k](const Draws& d) { return hundredthsOf(d[0]) == k && hundredthsOf(d[2]) > 50; });
    TestGame t;
    constructedState(t.s());
    t.s().rng.seed(seed);
    EXPECT_EQ(t.step(Entry::TravelEvents), Entry::MoveShip);
    // At 20 the step goes on to draw the device and the kind of event, three draws in all; at 21
    // it stops after the chance.
    EXPECT_EQ(t.s().rng.state, stateAfter(seed, k == 20 ? 3 : 1)) << k;
  }
}

// A stormHundredths of -1 accepts any storm draw, 50 or less; the case with 50 pins the limit
// itself.
struct StormCase {
  int device;
  int stormHundredths;  // the second chance draw: 50 or less is a storm
  const char* condition;
  std::vector<std::string> rows;
};

TEST(TravelEvents, SpaceStormDamagesTheDrawnDevice) {
  const StormCase cases[] = {
      {4, -1, "GREEN", {"*** SPACE STORM, PHASER CNTRL DAMAGED ***"}},
      {1, 50, "MOVING", {"*** SPACE STORM, WARP ENGINES DAMAGED ***"}},
      {7,
       -1,
       "GREEN",
       {"*** SPACE STORM, ENERGY SHIELDS DAMAGED ***", "*** ENERGY SHIELDS ARE DOWN ***"}},
      {4, -1, "DOCKED", {}},  // the starbase shelters the ship
  };
  for (const StormCase& c : cases) {
    const std::uint64_t seed = seedWhere([&c](const Draws& d) {
      const int k = hundredthsOf(d[2]);
      return hundredthsOf(d[0]) <= 20 && deviceOf(d[1]) == c.device &&
             (c.stormHundredths < 0 ? k <= 50 : k == c.stormHundredths);
    });
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    s.rng.seed(seed);
    s.condition = testing_support::conditionNamed(c.condition);
    s.shields = engine::Shields::Up;
    s.damage[engine::Device(c.device)] = -1;  // already damaged: pushed further down
    const bool docked = std::string(c.condition) == "DOCKED";
    const Draws d = drawsOf(seed);
    EXPECT_EQ(t.step(Entry::TravelEvents), Entry::MoveShip) << c.device;
    // The storm costs 5 * d[3] + 1, at least 1 and under 6: a draw of 0.4 takes -1 to -4.
    EXPECT_EQ(s.damage[engine::Device(c.device)], docked ? -1.0f : -1.0f - (5.0f * d[3] + 1.0f)) << c.device;
    const bool shieldsHit = c.device == 7 && !docked;
    EXPECT_EQ(s.shields, shieldsHit ? engine::Shields::Down : engine::Shields::Up) << c.device;
    // A docked ship still spends the chance, device and kind draws, but not the fourth, which sets
    // the amount.
    EXPECT_EQ(s.rng.state, stateAfter(seed, docked ? 3 : 4)) << c.device;
    expectScreen(t, c.rows, c.condition);
  }
}

struct TruceCase {
  int drawn;
  std::vector<int> damaged;
  int mended;  // 0: nothing is damaged
};

TEST(TravelEvents, TruceMendsTheFirstDamagedDeviceFromTheDrawnOne) {
  // The search starts at the drawn device, goes up and wraps from 7 to 1: with 2 and 6 damaged, a
  // drawn 5 finds 6 and a drawn 7 finds 2.
  const TruceCase cases[] = {
      {5, {2, 6}, 6}, {5, {2, 5}, 5}, {7, {2, 6}, 2}, {1, {7}, 7}, {3, {}, 0},
  };
  for (const TruceCase& c : cases) {
    const std::uint64_t seed = seedWhere([&c](const Draws& d) {
      return hundredthsOf(d[0]) <= 20 && deviceOf(d[1]) == c.drawn && hundredthsOf(d[2]) > 50;
    });
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    s.rng.seed(seed);
    // Deep enough that the largest repair, under 6, cannot reach 0, so the stop at working order
    // does not hide the amount.
    for (int dev : c.damaged) s.damage[engine::Device(dev)] = -10;
    const Draws d = drawsOf(seed);
    EXPECT_EQ(t.step(Entry::TravelEvents), Entry::MoveShip);
    for (int dev = 1; dev <= 7; ++dev) {
      float want = 0;
      for (int x : c.damaged)
        if (x == dev) want = -10;
      if (dev == c.mended) want = -10.0f + 5.0f * d[3] + 1.0f;
      EXPECT_EQ(s.damage[engine::Device(dev)], want) << "drawn " << c.drawn << " device " << dev;
    }
    if (c.mended) {
      expectScreen(t,
                   {std::string("*** TEMPORARY TRUCE, ") + std::string(engine::deviceName(engine::Device(c.mended))) +
                    " STATE OF REPAIR IMPROVED ***"},
                   "truce");
    } else {
      expectScreen(t, {}, "truce with nothing to mend");
      // With nothing to mend, the fourth draw for the amount is not taken.
      EXPECT_EQ(s.rng.state, stateAfter(seed, 3));
    }
  }
}

TEST(TravelEvents, TruceRepairStopsAtWorkingOrder) {
  const std::uint64_t seed = seedWhere([](const Draws& d) {
    return hundredthsOf(d[0]) <= 20 && deviceOf(d[1]) == 3 && hundredthsOf(d[2]) > 50;
  });
  TestGame t;
  constructedState(t.s());
  t.s().rng.seed(seed);
  // A truce mends by at least 1, which would carry -0.5 past 0; the repair must stop there.
  t.s().damage[engine::Device::LongRangeSensors] = -0.5f;
  EXPECT_EQ(t.step(Entry::TravelEvents), Entry::MoveShip);
  EXPECT_EQ(t.s().damage[engine::Device::LongRangeSensors], 0);
}

}  // namespace
