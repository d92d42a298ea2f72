// Warp 12's time gate and its outcomes, the impulse engines' prompts, cost and
// implosion, and the teleporter's refusals, search and malfunction, each from
// a constructed state and a chosen draw.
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


Lines joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Lines kWarnings = {"SPEED APPROACHING WARP 12.", "ENGINES OPERATING ABOVE DANGER LEVEL.",
                         "ALL SAFETY DEVICES DISFUNCTIONAL.",
                         "CRITICAL OVERHEATING--SPONTANEOUS IMPLOSION IMMINENT."};

// A warp-12 move handed over by the engines ten stardates into the mission.
void atWarp12(TestGame& t) {
  constructedState(t.s());
  t.s().stardate = 2510;
  t.s().warp = 12;
  t.s().condition = engine::Condition::Moving;
}

TEST(Warp12, IsRefusedUntilNineStardatesHavePassed) {
  TestGame t;
  atWarp12(t);
  t.s().stardate = 2508.9f;
  t.s().shields = engine::Shields::Up;
  addEnemy(t.s(), 1, 1);
  engine::Random copy = t.s().rng;
  EXPECT_EQ(t.step(Entry::Warp12), Entry::WarpMove);
  EXPECT_EQ(testing_support::shownRows(t), Lines{"WARP 12 CANNOT BE USED UNTIL STARDATE 2509"});
  EXPECT_EQ(t.s().timeRoll, copy.uniform());  // drawn before the gate
  EXPECT_EQ(t.s().energy, 5000);              // no enemy fire
  EXPECT_EQ(t.s().stardate, 2508.9f);
}

// The outcome follows timeRoll; each bound opens the next range.
TEST(Warp12, DrawPicksImplosionTimeTravelOrAMissedPortal) {
  struct Case {
    float draw;
    Entry next;
    float stardate;
    Lines after;
  } const cases[] = {
      {6710886 * kDrawStep, Entry::EntropyDeath, 2510, {}},  // the last draw below 0.4
      {6710887 * kDrawStep, Entry::TravelEvents, 2501,
       {"", " YOU ARE TRAVELING BACK IN TIME.", "*** STARDATE = 2502"}},
      {0.55f, Entry::TravelEvents, 2496, {"", "YOU ARE TRAVELLING BACK IN TIME.", "*** STARDATE = 2497"}},
      {0.6f, Entry::TravelEvents, 2512, {"", "  YOU ARE TRAVELLING FORWARD IN TIME.", "*** STARDATE = 2512"}},
      {0.7f - kDrawStep, Entry::TravelEvents, 2512,
       {"", "  YOU ARE TRAVELLING FORWARD IN TIME.", "*** STARDATE = 2512"}},
      {0.7f, Entry::TravelEvents, 2510,
       {"", "NUCLEAR REACTOR CHAIN REACTION QUENCHED.", "*** TIME PORTAL MISSED ***"}},
  };
  for (const Case& c : cases) {
    TestGame t;
    atWarp12(t);
    forceNextDraw(t.s().rng, c.draw);
    EXPECT_EQ(t.step(Entry::Warp12), c.next) << c.draw;
    EXPECT_EQ(testing_support::shownRows(t), joined(kWarnings, c.after)) << c.draw;
    EXPECT_EQ(t.s().stardate, c.stardate) << c.draw;
    EXPECT_EQ(t.s().timeRoll, c.draw);
  }
}

// A trip forward may run out the mission's time: the ship is lost before the
// new stardate is shown. Landing exactly on the deadline is still allowed.
TEST(Warp12, TripForwardPastTheDeadlineLosesTheShip) {
  struct Case {
    float stardate;
    Entry next;
    Lines after;
  } const cases[] = {
      {2529, Entry::ShipDestroyedFull, {"", "  YOU ARE TRAVELLING FORWARD IN TIME."}},
      {2528, Entry::TravelEvents, {"", "  YOU ARE TRAVELLING FORWARD IN TIME.", "*** STARDATE = 2530"}},
  };
  for (const Case& c : cases) {
    TestGame t;
    atWarp12(t);
    t.s().stardate = c.stardate;
    forceNextDraw(t.s().rng, 0.65f);
    EXPECT_EQ(t.step(Entry::Warp12), c.next);
    EXPECT_EQ(testing_support::shownRows(t), joined(kWarnings, c.after));
  }
}

TEST(Warp12, EnemyFireCanEndTheMoveBeforeThePortal) {
  TestGame t;
  atWarp12(t);
  t.s().replacementShip = true;  // never offered surrender
  t.s().energy = 50;
  addEnemy(t.s(), 4, 5, 600);
  EXPECT_EQ(t.step(Entry::Warp12), Entry::ShipDestroyedFull);
  EXPECT_EQ(t.screenText().find("SPEED APPROACHING"), std::string::npos);
}

// A surrender in the enemy fire is carried out later: the portal still opens.
TEST(Warp12, SurrenderDoesNotStopThePortal) {
  TestGame t;
  atWarp12(t);
  t.s().energy = 150;
  addEnemy(t.s(), 1, 1);
  forceNextDraw(t.s().rng, 0.8f);
  t.term.line("Y");
  EXPECT_EQ(t.step(Entry::Warp12), Entry::TravelEvents);
  EXPECT_EQ(t.s().capture, engine::Capture::Pending);
  EXPECT_EQ(t.s().energy, 150);
  EXPECT_NE(t.screenText().find("*** TIME PORTAL MISSED ***"), std::string::npos);
}

// --- Impulse engines ------------------------------------------------------------

const Lines kStandby = {"", "IMPULSE ENGINES ON STANDBY.", ""};

TEST(ImpulseEngines, OutOfRangeAnswersReturnToTheCommandPrompt) {
  struct Case {
    Lines keys;
    Lines asked;
  } const cases[] = {
      {{"0"}, {"COURSE(1-8.9999):? 0"}},
      {{"0.5"}, {"COURSE(1-8.9999):? 0.5"}},
      {{"9", "12", "-3"}, {"COURSE(1-8.9999):? 9", "COURSE(1-8.9999):? 12", "COURSE(1-8.9999):? -3"}},
      {{"8.9999", "0.99"}, {"COURSE(1-8.9999):? 8.9999", "WARP FACTOR(1-5):? 0.99"}},
      {{"2", "5.01"}, {"COURSE(1-8.9999):? 2", "WARP FACTOR(1-5):? 5.01"}},
  };
  for (const Case& c : cases) {
    TestGame t;
    constructedState(t.s());
    for (const std::string& k : c.keys) t.term.line(k);
    EXPECT_EQ(t.step(Entry::ImpulseEngines), Entry::CommandInput) << c.keys[0];
    EXPECT_EQ(testing_support::shownRows(t), joined(kStandby, c.asked));
    EXPECT_EQ(t.s().energy, 5000);
    EXPECT_EQ(t.s().condition, engine::Condition::Green);
  }
}

// The engines take their 400 units first; then one draw of 0.85 or more
// implodes them. They ignore damaged warp engines.
TEST(ImpulseEngines, EngageOrImplodeByTheDraw) {
  struct Case {
    float draw;
    Entry next;
    Lines after;
  } const cases[] = {
      {0.85f - kDrawStep, Entry::SupernovaCheck, {"IMPULSE ENGINES ENGAGED."}},
      {0.85f, Entry::GameOver, {"IMPULSE ENGINES ENGAGED.", "", "IMPULSE ENGINES IMPLODE."}},
  };
  for (const Case& c : cases) {
    TestGame t;
    constructedState(t.s());
    t.s().damage[engine::Device::WarpEngines] = -3;
    t.term.line("7");
    t.term.line("5");
    forceNextDraw(t.s().rng, c.draw);
    EXPECT_EQ(t.step(Entry::ImpulseEngines), c.next);
    EXPECT_EQ(testing_support::shownRows(t), joined(kStandby, joined({"COURSE(1-8.9999):? 7", "WARP FACTOR(1-5):? 5"}, c.after)));
    EXPECT_EQ(t.s().energy, 4600);
    EXPECT_EQ(t.s().condition, engine::Condition::Moving);
    EXPECT_EQ(t.s().course, 7);
    EXPECT_EQ(t.s().warp, 5);
  }
}

TEST(ImpulseEngines, LastFourHundredUnitsLoseTheShipWithoutADraw) {
  TestGame t;
  constructedState(t.s());
  t.s().energy = 400;
  t.term.line("1");
  t.term.line("1");
  const engine::Random before = t.s().rng;
  EXPECT_EQ(t.step(Entry::ImpulseEngines), Entry::ShipDestroyedStardate);
  EXPECT_EQ(t.s().energy, 0);
  EXPECT_EQ(t.s().rng.state, before.state);
}

// --- Teleporter -------------------------------------------------------------------

// Ten stardates in, the base reachable, one use of two spent.
void readyToBeam(TestGame& t) {
  constructedState(t.s());
  t.s().stardate = 2510;
  t.s().timeRoll = 0.5f;
  t.s().teleportUses = 1;
  t.s().teleportLimit = 2;
  t.s().galaxy.at(6, 2) = engine::QuadrantValue(215);
}

const Lines kContactLost = {"COMMUNICATIONS WITH BASE TEMPORARILY LOST--", "TELEPORTER, SHE NO WORK."};

TEST(Teleporter, RefusalsKeepTheShipWhereItIs) {
  struct Case {
    const char* why;
    float stardate, timeRoll, uses, limit;
    bool starbase;
    Lines printed;
    float usesAfter;
  } const cases[] = {
      {"too early", 2506.9f, 0.5f, 1, 2, true,
       {"TELEPORTER NOT AVAILABLE UNTIL STARDATE  2506.99", "CURRENT STAR DATE IS  2506.9"}, 1},
      {"base out of contact", 2510, 0.33f, 1, 2, true, kContactLost, 1},
      {"uses spent", 2510, 0.34f, 2, 2, true, {"TELEPORTER CAPABILITY PERMANENTLY LOST."}, 3},
      {"no uses at all", 2510, 0.9f, 0, 0, true, {"TELEPORTER CAPABILITY PERMANENTLY LOST."}, 1},
      {"no starbase left", 2510, 0.5f, 1, 2, false,
       joined({"", "TELEPORTER ACTIVATED.", ""}, kContactLost), 2},
  };
  for (const Case& c : cases) {
    TestGame t;
    readyToBeam(t);
    engine::GameState& s = t.s();
    s.stardate = c.stardate;
    s.timeRoll = c.timeRoll;
    s.teleportUses = c.uses;
    s.teleportLimit = c.limit;
    if (!c.starbase) s.galaxy.at(6, 2) = engine::QuadrantValue(1005);  // a supernova's remains hold no base
    const engine::Random before = s.rng;
    EXPECT_EQ(t.step(Entry::Teleport), Entry::CommandInput) << c.why;
    EXPECT_EQ(testing_support::shownRows(t), c.printed) << c.why;
    EXPECT_EQ(s.teleportUses, c.usesAfter) << c.why;
    EXPECT_EQ(s.quadrant.row, 4);
    EXPECT_EQ(s.quadrant.col, 4);
    EXPECT_EQ(s.rng.state, before.state) << c.why;
  }
}

// The first quadrant with a starbase, row by row, even before nearer ones;
// then one draw decides whether the crew arrives whole.
TEST(Teleporter, BeamsToTheFirstStarbaseOrDisintegrates) {
  struct Case {
    float draw;
    Entry next;
    Lines printed;
  } const cases[] = {
      {0.5f, Entry::EnterAtRandomSector, {"", "TELEPORTER ACTIVATED."}},
      {2516582 * kDrawStep, Entry::GameOver,  // the last draw below 0.15
       {"", "TELEPORTER ACTIVATED.", "DISINTEGRATOR/INTEGRATOR MALFUNCTION--",
        "STARSHIP MOLECULES REORIENTED AS OSWIN GRAVELLO.", "YOU ATE THAT ONE!"}},
      {2516583 * kDrawStep, Entry::EnterAtRandomSector, {"", "TELEPORTER ACTIVATED."}},
  };
  for (const Case& c : cases) {
    TestGame t;
    readyToBeam(t);
    engine::GameState& s = t.s();
    s.galaxy.at(1, 1) = engine::QuadrantValue(1000);  // destroyed by a supernova
    s.galaxy.at(1, 3) = engine::QuadrantValue(905);   // nine enemies, no base
    s.galaxy.at(4, 5) = engine::QuadrantValue(317);   // the ship's neighbour, after row 2
    s.galaxy.at(2, 8) = engine::QuadrantValue(12);
    s.quadZargoths = 3;
    s.quadStars = 6;
    forceNextDraw(s.rng, c.draw);
    EXPECT_EQ(t.step(Entry::Teleport), c.next);
    EXPECT_EQ(testing_support::shownRows(t), c.printed);
    EXPECT_EQ(s.quadrant.row, 2);
    EXPECT_EQ(s.quadrant.col, 8);
    EXPECT_EQ(s.teleportUses, 2);
    EXPECT_EQ(s.quadZargoths, 3);
    EXPECT_EQ(s.quadStars, 6);
    EXPECT_EQ(s.energy, 5000);
    EXPECT_EQ(s.stardate, 2510);
  }
}

}  // namespace
