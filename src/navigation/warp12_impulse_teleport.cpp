// Warp 12, the impulse engines and the teleporter.
#include "frame/game.h"

namespace engine {

Entry warp12(Game& g) { return standIn(g, "WARP 12"); }
Entry impulseEngines(Game& g) { return notYetAvailable(g, "IMPULSE ENGINES"); }
Entry teleport(Game& g) { return notYetAvailable(g, "TELEPORTER"); }

}  // namespace engine
