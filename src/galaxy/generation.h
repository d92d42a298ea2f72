// The enemy count a new quadrant gets from its roll, shared by galaxy
// generation and its tests.
#pragma once

namespace engine {

// Enemies for a roll in [0, 64): short version (1) or regular version (2).
float enemiesForRoll(float roll, float gameVersion);

}  // namespace engine
