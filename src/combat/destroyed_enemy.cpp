// The bookkeeping of a destroyed enemy, which phasers, torpedoes and ramming
// share: the quadrant and the galaxy count one enemy fewer, its record fires
// no more, its cell empties (or, rammed, holds the ship), a commander leaves
// the list, and the quadrant's galaxy value is written anew.
#include "combat/combat.h"

#include "rules/rules.h"

namespace engine {

void enemyDestroyed(GameState& s, Position cell, Enemy* record, DestroyedBy how) {
  s.quadZargoths = s.quadZargoths - 1.0f;
  s.zargothsLeft = s.zargothsLeft - 1.0f;
  // The record keeps its place in the table (and an energy already spent
  // below 0 by phasers), so the places after it stay.
  if (record != nullptr && record->energy > 0) record->energy = 0;
  SectorCode& code = s.sectorMap[cell];
  if (how == DestroyedBy::Ramming) {
    code = shipCode(s);
  } else {
    if (code == SectorCode::Commander) removeCommander(s, s.quadrant);
    code = SectorCode::Empty;
  }
  rewriteGalaxyValue(s);
}

}  // namespace engine
