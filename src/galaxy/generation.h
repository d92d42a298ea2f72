// What galaxy generation shares: the enemy count a new quadrant gets from
// its roll, and the salted hash kept of the player's password.
#pragma once
#include <string_view>

#include "frame/game.h"

namespace engine {

// Enemies for a roll in [0, 64): short version (1) or regular version (2).
float enemiesForRoll(float roll, float gameVersion);

// Gives the password a fresh salt from `saltSource` and keeps the
// SHA-256 of salt and password (raw bytes), which a saved game can hold in
// place of the password.
void keepPasswordHash(GameState& s, RandomBytes& saltSource);
// True when `entry` is the password whose hash keepPasswordHash kept.
bool passwordMatches(const GameState& s, std::string_view entry);

}  // namespace engine
