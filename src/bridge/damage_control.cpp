// Damage control: the report on the seven devices, and the repairs of command
// 13, which spend a stardate and 50 units of energy and then let the turn run
// on as a move of warp 0, with every hazard of travel.
#include "bridge/bridge.h"

#include "rules/rules.h"

namespace engine {
namespace {

// Repairs take a stardate and 50 units of energy, and mend every device by
// 2 units.
constexpr float kRepairStardates = 1.0f;
constexpr float kRepairEnergy = 50.0f;
constexpr float kRepairPerDevice = 2.0f;
// The move the travel sequence then makes: warp 0, on a course that is
// never flown.
constexpr float kRepairWarp = 0;
constexpr float kRepairCourse = 3;

}  // namespace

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
  s.warp = kRepairWarp;
  s.timeRoll = random(s);
  s.course = kRepairCourse;
  s.stardate += kRepairStardates;
  for (Device d : kDevices) {
    s.damage[d] += kRepairPerDevice;
    if (s.damage[d] >= 0) s.damage[d] = 0;
  }
  s.energy -= kRepairEnergy;
  return Entry::SupernovaCheck;
}

}  // namespace engine
