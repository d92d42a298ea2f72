// Phasers and the energy shields.
#include "frame/game.h"

namespace engine {

Entry firePhasers(Game& g) { return notYetAvailable(g, "PHASERS"); }
Entry raiseShields(Game& g) { return notYetAvailable(g, "SHIELDS"); }
Entry lowerShields(Game& g) { return notYetAvailable(g, "SHIELDS"); }

}  // namespace engine
