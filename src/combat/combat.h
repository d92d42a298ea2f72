// The combat subsystem's entries and helpers: phasers and shields, photon
// torpedoes, the death ray and ramming. The enemies' return fire, which
// every subsystem calls, stands below them all (rules/rules.h).
#pragma once
#include "frame/game.h"

namespace engine {

// combat/destroyed_enemy.cpp: the bookkeeping of an enemy in `cell` (whose
// record, if it has one, is `record`) destroyed by phasers, a torpedo or
// ramming. A weapon empties the cell and takes a commander off the list;
// a rammed enemy's cell takes the ship, and the move that rammed it took a
// commander off the list already.
enum class DestroyedBy { Weapon, Ramming };
void enemyDestroyed(GameState& s, Position cell, Enemy* record, DestroyedBy how);

// combat/phasers_shields.cpp
// Phasers and torpedoes refused while the shields are up.
Entry shieldsUpCannotFire(Game& g);
Entry firePhasers(Game& g);
Entry raiseShields(Game& g);
Entry lowerShields(Game& g);

// combat/torpedoes.cpp
Entry fireTorpedoes(Game& g);

// combat/death_ray.cpp
Entry deathRay(Game& g);
Entry rammingCollision(Game& g);

}  // namespace engine
