// Victory, the closing summary and the ratings.
#include "frame/game.h"

namespace engine {

Entry victory(Game& g) { return standIn(g, "VICTORY"); }
Entry gameOver(Game& g) { return standIn(g, "GAME OVER"); }
Entry endOfGame(Game& g) { return standIn(g, "END OF GAME"); }

}  // namespace engine
