// The course of a move or a torpedo turned into a step per row and column.
#include "rules/rules.h"

namespace engine {

// The angle is formed as course * 0.785398 - 0.785398 (each step rounded to
// binary32), never as (course - 1) * 0.785398: the two differ in the last bit
// for many courses, and moves then cross into different quadrants.
Step courseVector(float course) {
  const float scaled = course * 0.785398f;
  const float angle = scaled - 0.785398f;
  Step step;
  step.col = cosOf(angle);
  step.row = -sinOf(angle);
  return step;
}

}  // namespace engine
