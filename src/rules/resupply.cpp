// A docked ship's refill, before every command while it is docked and at the
// scan that finds the starbase: the stores of the ship in command, and the
// surrender forgotten.
#include "rules/rules.h"

namespace engine {

void resupply(GameState& s) {
  if (s.replacementShip) {
    s.energy = 2000;
    s.shieldEnergy = 2000;
    s.torpedoes = 8;
  } else {
    s.energy = s.fullEnergy;
    s.shieldEnergy = 3000;
    s.torpedoes = 13;
  }
  s.surrender = Surrender::None;
}

}  // namespace engine
