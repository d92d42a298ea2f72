// Damage control: the report on the seven devices, and the repairs of command
// 13, which spend a stardate and 50 units of energy and then let the turn run
// on as a move of warp 0, with every hazard of travel.
#include "bridge/bridge.h"

#include "rules/rules.h"

namespace engine {

Entry damageReport(Game& g) {
  if (outOfOrder(g.s, Device::DamageControl))
    return deviceOutOfOrder(g, " DAMAGE CONTROL REPORT IS NOT AVAILABLE.");
  return Entry::DamageTable;
}

// One line per device: its name, then its state from the next print zone,
// 0 for a working device and the repair still needed as a negative number.
Entry damageTable(Game& g) {
  const GameState& s = g.s;
  g.con.newLine();
  g.con.printText("DEVICE         STATE OF REPAIR");
  for (Device d : kDevices) {
    g.con.printText(deviceName(d), console::End::Zone);
    g.con.printNumber(s.damage[d], console::End::Line);
  }
  g.con.newLine();
  return Entry::CommandPrompt;
}

Entry attemptRepairs(Game& g) {
  GameState& s = g.s;
  // The travel sequence reads these as a move that goes nowhere.
  s.warp = 0;
  s.timeRoll = random(s);
  s.course = 3;
  s.stardate += 1.0f;
  for (Device d : kDevices) {
    s.damage[d] += 2.0f;
    if (s.damage[d] >= 0) s.damage[d] = 0;
  }
  s.energy -= 50.0f;
  return Entry::SupernovaCheck;
}

}  // namespace engine
