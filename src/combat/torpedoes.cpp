// Photon torpedoes, single and in a spread.
#include "frame/game.h"

namespace engine {

Entry fireTorpedoes(Game& g) { return notYetAvailable(g, "PHOTON TORPEDOES"); }

}  // namespace engine
