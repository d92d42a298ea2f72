// Galaxy generation: the version choice, starting values, the 64 quadrants, the password and the commanders.
#include "frame/game.h"

namespace engine {

Entry generateGalaxy(Game& g) { return standIn(g, "GALAXY GENERATION"); }

}  // namespace engine

namespace engine {
void clearKnownGalaxy(GameState& s) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) s.knownGalaxy[r][c] = 999;
}
}  // namespace engine
