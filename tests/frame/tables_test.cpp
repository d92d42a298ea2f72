// Table subscripts: rounded as the rules say, place 0 allowed, and one
// outside its table stops a test build with the table's name (a release
// build keeps it inside the table instead).
#include <gtest/gtest.h>

#include <cmath>

#include "frame/game_state.h"

namespace {

TEST(TableSubscript, IsRoundedHalvesAwayFromZeroFromZeroToTheLastPlace) {
  const struct {
    float subscript;
    int place;
  } cases[] = {{0, 0}, {-0.4f, 0}, {0.5f, 1}, {2.49f, 2}, {2.5f, 3}, {8, 8}, {8.49f, 8}};
  for (const auto& c : cases) EXPECT_EQ(engine::place("galaxy", c.subscript, 8), c.place) << c.subscript;
  EXPECT_EQ(engine::place("enemy table", 13, 13), 13);
}

TEST(TableSubscriptDeathTest, OutsideItsTableStopsNamingTheTableAndTheSubscript) {
#ifndef DARKZONE_CHECKED_TABLES
  GTEST_SKIP() << "a release build keeps a subscript inside its table";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine::GameState s;
  EXPECT_DEATH(s.galaxy[(engine::Position{8.5f, 1})], "subscript 8.5 of the galaxy, outside 0 to 8");
  EXPECT_DEATH(s.sectorMap[(engine::Position{1, -0.6f})], "subscript -0.6.* of the sector map");
  EXPECT_DEATH(s.knownGalaxy[(engine::Position{std::nanf(""), 1})], "subscript nan of the chart");
  EXPECT_DEATH(s.galaxy.at(9, 1), "subscript 9 of the galaxy");
}

TEST(TableSubscript, AReleaseBuildKeepsItInsideTheTable) {
  EXPECT_EQ(engine::clampedPlace(9, 8), 8);
  EXPECT_EQ(engine::clampedPlace(1e30f, 8), 8);
  EXPECT_EQ(engine::clampedPlace(-1, 8), 0);
  EXPECT_EQ(engine::clampedPlace(std::nanf(""), 8), 0);
}

}  // namespace
