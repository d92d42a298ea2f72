// The orders screen and the paged instructions document.
#include "frame/game.h"

namespace engine {

Entry showOrders(Game& g) { return standIn(g, "ORDERS"); }
Entry showInstructions(Game& g) { return standIn(g, "INSTRUCTIONS"); }

}  // namespace engine
