// Warp movement: the course and warp prompts, the engines and the move across the sector map.
#include "frame/game.h"

namespace engine {

Entry warpMove(Game& g) { return notYetAvailable(g, "WARP DRIVE"); }
Entry engageEngines(Game& g) { return standIn(g, "ENGINES"); }
Entry moveShip(Game& g) { return standIn(g, "MOVE"); }

}  // namespace engine
