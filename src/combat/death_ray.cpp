// The experimental death ray and ramming.
#include "frame/game.h"

namespace engine {

Entry deathRay(Game& g) { return notYetAvailable(g, "DEATH RAY"); }
Entry rammingCollision(Game& g) { return standIn(g, "RAMMING"); }

}  // namespace engine
