// Long-range scan, position report, the chart of the known galaxy, the command menu and the true galaxy map.
#include "frame/game.h"

namespace engine {

Entry longRangeScan(Game& g) { return notYetAvailable(g, "LONG RANGE SCAN"); }
Entry showPosition(Game& g) { return notYetAvailable(g, "POSITION REPORT"); }
Entry showKnownGalaxyMap(Game& g) { return notYetAvailable(g, "MAP OF KNOWN GALAXY"); }
Entry showCommandMenu(Game& g) { return notYetAvailable(g, "COMMAND MENU"); }
Entry showTrueGalaxy(Game& g) { return notYetAvailable(g, "TRUE GALAXY MAP"); }

}  // namespace engine
