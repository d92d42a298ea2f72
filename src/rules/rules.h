// The small routines several subsystems call, which return to their caller:
// the enemies' return fire, the placing of an object in a free cell and the
// commander list's removal, the course turned into a step, the password's
// salted hash, a docked ship's refill and the report of a device out of
// order. They stand below the five subsystems and know none of them.
#pragma once
#include <string>
#include <string_view>

#include "frame/game.h"

namespace engine {

// rules/enemy_attack.cpp: the enemies' return fire. It never ends the game
// itself; callers test the energy afterwards.
void enemyAttack(Game& g);

// rules/placement.cpp
// A random cell, then onwards row first (wrapping from 8-8 to 1-1) to the
// first empty one; two draws.
Position placeInFreeCell(GameState& s);
// The first commander on the list in `quadrant` leaves it (its row becomes 0).
void removeCommander(GameState& s, Position quadrant);

// rules/course_vector.cpp: the change of row and column per step along a
// course, for moves and torpedoes alike.
struct Step {
  float row = 0, col = 0;
};
Step courseVector(float course);

// rules/password.cpp
// Gives the password a fresh salt from `saltSource` and keeps the SHA-256 of
// salt and password (raw bytes), which a saved game can hold in place of the
// password; the password itself is wiped from `password`, its only copy.
void keepPasswordHash(GameState& s, std::string& password, RandomBytes& saltSource);
// True when `entry` is the password whose hash keepPasswordHash kept.
bool passwordMatches(const GameState& s, std::string_view entry);

// rules/resupply.cpp: refills a docked ship.
void resupply(GameState& s);

// rules/refusals.cpp: a command refused because its device is out of order: the report and an
// empty line, then the prompt.
Entry deviceOutOfOrder(Game& g, std::string_view report);

}  // namespace engine
