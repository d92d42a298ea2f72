// Start-up and shutdown: the title, the seed, the function keys and the
// play-again question.
#include "frame/game.h"

namespace engine {

Entry startUp(Game& g) {
  g.s = GameState{};
  g.con.setWidth(80);
  clearKnownGalaxy(g.s);
  g.con.setCapsLock(true);
  g.s.rng.seed(g.seedOverride ? *g.seedOverride : 0);
  return Entry::GenerateGalaxy;
}

Entry playAgain(Game& g) { return standIn(g, "PLAY AGAIN"); }

}  // namespace engine
