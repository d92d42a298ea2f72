// Ship loss, entropy death, capture and rescue, self-destruct and abandoning ship.
#include "frame/game.h"

namespace engine {

Entry entropyDeath(Game& g) { return standIn(g, "ENTROPY DEATH"); }
Entry selfDestruct(Game& g) { return notYetAvailable(g, "SELF-DESTRUCT"); }
Entry abandonShip(Game& g) { return notYetAvailable(g, "ABANDON SHIP"); }

}  // namespace engine

namespace engine {
Entry shipDestroyed(Game& g, LeadIn) { return standIn(g, "SHIP DESTROYED"); }
bool captureOrRescue(Game& g) {
  standIn(g, "CAPTURE");
  g.s.noRescue = 1;
  return false;
}
}  // namespace engine
