// The short-range scan: condition, docking, the sector grid and its status panel.
#include "frame/game.h"

namespace engine {

Entry shortRangeScan(Game& g) { return notYetAvailable(g, "SHORT RANGE SCAN"); }
Entry showSectorGrid(Game& g) { return notYetAvailable(g, "SECTOR GRID"); }

}  // namespace engine
