// Travel events: supernovae, the tractor beam, repairs in flight, storms and truces.
#include "frame/game.h"

namespace engine {

Entry supernovaCheck(Game& g) { return standIn(g, "SUPERNOVA CHECK"); }
Entry travelEvents(Game& g) { return standIn(g, "TRAVEL EVENTS"); }

}  // namespace engine
