// A quadrant's value: its counts decoded with the factor 0.010001, the two
// marks of the chart, and the rule that anything above 999 is a destroyed
// quadrant, whether a supernova's remains or ten enemies and more.
#include <gtest/gtest.h>

#include "frame/game_state.h"

namespace {

using engine::QuadrantValue;

TEST(QuadrantValue, DecodesItsCountsAndTellsADestroyedQuadrant) {
  const struct {
    float value;
    float enemies, starbases, stars;
    bool destroyed;
  } cases[] = {
      {0, 0, 0, 0, false},     {5, 0, 0, 5, false},       {918, 9, 1, 8, false},
      {999, 9, 9, 9, false},   // the chart's mark of a quadrant not yet seen
      {1000, 10, 0, 0, true},  // a supernova's remains: no starbase to be found
      {1005, 10, 0, 5, true},  {1318, 13, 1, 8, true},    // nine enemies and commanders
  };
  for (const auto& c : cases) {
    const QuadrantValue q(c.value);
    const engine::QuadrantCounts counts = q.counts();
    EXPECT_EQ(counts.enemies, c.enemies) << c.value;
    EXPECT_EQ(counts.starbases, c.starbases) << c.value;
    EXPECT_EQ(counts.stars, c.stars) << c.value;
    EXPECT_EQ(q.destroyed(), c.destroyed) << c.value;
  }
  EXPECT_EQ(QuadrantValue::notYetSeen().number(), 999.0f);
  EXPECT_EQ(QuadrantValue::supernova().number(), 1000.0f);
}

// Every quadrant generation and play can make: up to nine enemies and four
// commanders, a starbase or none, up to eight stars.
TEST(QuadrantValue, EveryQuadrantThePlayMakesDecodesToWhatItHolds) {
  for (int enemies = 0; enemies <= 13; ++enemies)
    for (int starbases = 0; starbases <= 1; ++starbases)
      for (int stars = 0; stars <= 8; ++stars) {
        const QuadrantValue q = QuadrantValue::holding(float(enemies), float(starbases), float(stars));
        EXPECT_EQ(q.number(), float(enemies * 100 + starbases * 10 + stars));
        const engine::QuadrantCounts counts = q.counts();
        EXPECT_TRUE(counts.enemies == float(enemies) && counts.starbases == float(starbases) &&
                    counts.stars == float(stars))
            << q.number();
      }
  QuadrantValue q(905);
  q.addEnemy();
  q.addStarbase();
  EXPECT_EQ(q, QuadrantValue(1015));
}

}  // namespace
