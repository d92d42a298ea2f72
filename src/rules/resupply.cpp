// A docked ship's refill, before every command while it is docked and at the
// scan that finds the starbase: the stores of the ship in command, and the
// surrender forgotten.
#include "rules/rules.h"

namespace engine {

void resupply(GameState& s) {
  const Supplies& full = suppliesOf(s);
  s.energy = full.energy;
  s.shieldEnergy = full.shieldEnergy;
  s.torpedoes = full.torpedoes;
  s.surrender = Surrender::None;
}

}  // namespace engine
