// The compass of the command menu turned into a step per row and column:
// the eight whole courses, a few fractions, and the exact binary32 angle that
// decides which quadrant a long move reaches.
#include <gtest/gtest.h>

#include "frame/game.h"
#include "rules/rules.h"

namespace {

struct CourseCase {
  float course;
  float stepRow, stepCol;
};

TEST(CourseVector, WholeCoursesAndFractionsPointAroundTheCompass) {
  const float d = 0.70710678f;
  const CourseCase cases[] = {
      {1, 0, 1},
      {2, -d, d},
      {3, -1, 0},
      {4, -d, -d},
      {5, 0, -1},
      {6, d, -d},
      {7, 1, 0},
      {8, d, d},
      {1.5f, -0.3826834f, 0.9238795f},
      {4.5f, -0.3826834f, -0.9238795f},
      {6.5f, 0.9238795f, -0.3826834f},
      {8.9999f, 0.0000785f, 1.0f},
  };
  for (const CourseCase& c : cases) {
    const engine::Step step = engine::courseVector(c.course);
    EXPECT_NEAR(step.row, c.stepRow, 2e-6) << "course " << c.course;
    EXPECT_NEAR(step.col, c.stepCol, 2e-6) << "course " << c.course;
  }
}

TEST(CourseVector, CourseOneIsExactlyEast) {
  const engine::Step step = engine::courseVector(1);
  EXPECT_EQ(step.row, 0.0f);
  EXPECT_EQ(step.col, 1.0f);
}

TEST(CourseVector, AngleIsCourseTimesQuarterPiMinusQuarterPi) {
  // For course 1.01, (course - 1) * 0.785398 rounds to a different binary32
  // angle than course * 0.785398 - 0.785398; only the latter is the game's.
  const engine::Step step = engine::courseVector(1.01f);
  EXPECT_EQ(step.row, -0.00785390381f);
  EXPECT_NE(step.row, -0.0078538917f);
}

}  // namespace
