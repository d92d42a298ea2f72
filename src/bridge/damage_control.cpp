// Damage report and attempted repairs.
#include "frame/game.h"

namespace engine {

Entry damageReport(Game& g) { return notYetAvailable(g, "DAMAGE CONTROL REPORT"); }
Entry damageTable(Game& g) { return notYetAvailable(g, "DAMAGE TABLE"); }
Entry attemptRepairs(Game& g) { return notYetAvailable(g, "REPAIRS"); }

}  // namespace engine
