// Damage control: the device report (and its refusal while damage control is
// out) and the repairs of command 13, which hand the turn to the travel
// sequence as a move of warp 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::constructedState;
using testing_support::TestGame;

TEST(DamageReport, ListsEveryDeviceWithItsStateOfRepair) {
  TestGame t;
  constructedState(t.s());
  const float damage[8] = {0, 0, -1.5f, 0, -3, -12345678, 2, -0.25f};
  for (int d = 1; d <= 7; ++d) t.s().damage[engine::Device(d)] = damage[d];

  EXPECT_EQ(t.step(Entry::DamageReport), Entry::DamageTable);
  EXPECT_EQ(t.step(Entry::DamageTable), Entry::CommandPrompt);

  const std::vector<std::string> expected = {
      "",
      "DEVICE         STATE OF REPAIR",
      "WARP ENGINES   0",
      "S. R. SENSORS -1.5",
      "L. R. SENSORS  0",
      "PHASER CNTRL  -3",
      "PHOTON TUBES  -1.234568E+07",
      "DAMAGE CNTRL   2",
      // The name fills its print zone, so the number moves on to the next one.
      "ENERGY SHIELDS" + std::string(14, ' ') + "-.25",
      "",
  };
  for (int r = 1; r <= static_cast<int>(expected.size()); ++r) EXPECT_EQ(t.row(r), expected[r - 1]) << r;
  EXPECT_EQ(t.con.screen().cursorRow, 11);
}

TEST(AttemptRepairs, MendsEveryDeviceByTwoAndRunsOnAsAMoveOfWarpZero) {
  TestGame t;
  constructedState(t.s());
  engine::GameState& s = t.s();
  // Damage control itself is out: repairs work all the same.
  const float before[8] = {0, -1.5f, -3, 0, -0.0001f, 1, -2, -7.25f};
  const float after[8] = {0, 0, -1, 0, 0, 0, 0, -5.25f};
  for (int d = 1; d <= 7; ++d) s.damage[engine::Device(d)] = before[d];
  s.warp = 5;
  s.course = 7;
  s.energy = 30;
  engine::Random expectedDraws = s.rng;

  EXPECT_EQ(t.step(Entry::AttemptRepairs), Entry::SupernovaCheck);

  for (int d = 1; d <= 7; ++d) EXPECT_EQ(s.damage[engine::Device(d)], after[d]) << d;
  EXPECT_EQ(s.stardate, 2501);
  EXPECT_EQ(s.energy, -20);  // the travel sequence decides what that means
  EXPECT_EQ(s.warp, 0);
  EXPECT_EQ(s.course, 3);
  EXPECT_EQ(s.timeRoll, expectedDraws.uniform());
  EXPECT_EQ(s.rng.state, expectedDraws.state);  // exactly one draw
  EXPECT_EQ(t.screenText(), std::string(24, '\n'));  // nothing printed

  // A second round finishes the device that needed three units.
  EXPECT_EQ(t.step(Entry::AttemptRepairs), Entry::SupernovaCheck);
  EXPECT_EQ(s.damage[engine::Device::ShortRangeSensors], 0);
  EXPECT_EQ(s.damage[engine::Device::EnergyShields], -3.25f);
  EXPECT_EQ(s.stardate, 2502);
}

}  // namespace
