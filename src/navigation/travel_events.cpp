// Travel events, the first and third stages of every move: a star somewhere
// may go supernova and a commander may seize the ship with a tractor beam;
// then the quadrant's enemies fire, damaged devices mend in flight, and now
// and then a space storm or a truce touches one device.
#include <optional>

#include "navigation/navigation.h"

#include "rules/rules.h"

namespace engine {
namespace {

constexpr const char* kAsterisks = "*************************************************";

// A star explodes and its quadrant is lost for the rest of the game. Returns
// the ending when the explosion ends the game, nothing when play goes on.
std::optional<Entry> supernova(Game& g, Position quadrant) {
  GameState& s = g.s;
  g.con.newLine();
  g.con.line(kAsterisks);
  g.con.line("********* SUPERNOVA IN QUADRANT", quadrant.row, "-", quadrant.col);
  g.con.line("ALL THE MATTER IN THIS QUADRANT CONVERTED TO ENERGY.");
  s.knownGalaxy[quadrant] = QuadrantValue::supernova();
  if (s.quadrant == quadrant) {
    g.con.newLine();
    g.con.line("UNFORTUNATELY, THE", shipName(s), "WAS IN THIS QUADRANT.");
    s.ending = GameEnd::Supernova;
    return Entry::GameOver;
  }
  g.con.line("FROM NOW ON, ANY VESSEL STOPPING IN THIS QUADRANT");
  g.con.line("WILL BE TOTALLY ENERGIZED.");
  g.con.line(kAsterisks);
  g.con.newLine();
  const QuadrantCounts lost = s.galaxy[quadrant].counts();
  s.starbasesTotal = s.starbasesTotal - lost.starbases;
  s.zargothsLeft = s.zargothsLeft - lost.enemies;
  if (s.zargothsLeft <= 0) return Entry::Victory;
  s.galaxy[quadrant] = QuadrantValue::supernova();
  // Every commander of the quadrant dies with it, not just the first on the
  // list: a survivor's entry would let a tractor beam pull the ship into the
  // dead quadrant, whose value reads as ten enemies nobody counted. The list
  // has four entries, so four removals always clear the quadrant.
  for (int k = 1; k <= 4; ++k) removeCommander(s, quadrant);
  return std::nullopt;
}

// The first commander still on the list pulls the ship into his quadrant.
// Returns false when no commander is left to do it.
bool tractorBeam(Game& g) {
  GameState& s = g.s;
  int found = 0;
  for (int i = 1; i <= 4 && found == 0; ++i)
    if (s.commanders[i].row >= 0.5f) found = i;
  if (found == 0) return false;
  s.quadrant = s.commanders[found];
  s.sector.row = randomCell(s);
  s.sector.col = randomCell(s);
  g.con.newLine();
  g.con.line(shipName(s), "CAUGHT IN MAGNETIC TRACTOR BEAM.");
  g.con.newLine();
  s.stardate = s.stardate + 0.5f;
  s.timeRoll = random(s);
  // The pull shakes every device one unit nearer working order.
  for (Device d : kDevices) {
    s.damage[d] = s.damage[d] + 1.0f;
    if (s.damage[d] > 0) s.damage[d] = 0;
  }
  return true;
}

// A space storm damages the drawn device, unless a starbase shelters the ship.
void spaceStorm(Game& g, Device d) {
  GameState& s = g.s;
  if (s.condition == Condition::Docked) return;
  s.damage[d] = s.damage[d] - (5.0f * random(s) + 1.0f);
  g.con.line("*** SPACE STORM, ", deviceName(d), " DAMAGED ***");
  if (d == Device::EnergyShields) {
    g.con.line("*** ENERGY SHIELDS ARE DOWN ***");
    s.shields = Shields::Down;
  }
}

// A truce mends the first damaged device from the drawn one onwards,
// wrapping round to device 1 once.
void temporaryTruce(Game& g, Device first) {
  GameState& s = g.s;
  for (int k = 0; k < 7; ++k) {
    const Device d = static_cast<Device>((static_cast<int>(first) - 1 + k) % 7 + 1);
    if (!outOfOrder(s, d)) continue;
    s.damage[d] = s.damage[d] + 5.0f * random(s) + 1.0f;
    if (s.damage[d] > 0) s.damage[d] = 0;
    g.con.line("*** TEMPORARY TRUCE, ", deviceName(d), " STATE OF REPAIR IMPROVED ***");
    return;
  }
}

}  // namespace

Entry supernovaCheck(Game& g) {
  GameState& s = g.s;
  Position quadrant;
  quadrant.row = randomCell(s);
  quadrant.col = randomCell(s);
  // A quadrant already destroyed (or crowded past 999) never explodes, and
  // then no chance is drawn for it.
  if (!s.galaxy[quadrant].destroyed()) {
    if (drawChance(s) >= hundredths(91)) {
      if (const std::optional<Entry> ending = supernova(g, quadrant)) return *ending;
    }
  }
  // The tractor beam is drawn for whether or not a star exploded and
  // whether or not a commander is left.
  if (drawChance(s) >= hundredths(91) && tractorBeam(g)) return Entry::EnterQuadrant;
  return Entry::EngageEngines;
}

Entry travelEvents(Game& g) {
  GameState& s = g.s;
  enemyAttack(g);
  // A surrender is carried out at the prompt; the ship does not move.
  if (s.capture == Capture::Pending) return Entry::CommandPrompt;
  if (s.energy <= 0) return Entry::ShipDestroyedBare;

  // Repairs in flight: half a unit per warp factor on every damaged device.
  for (Device d : kDevices) {
    if (s.damage[d] == 0) continue;
    s.damage[d] = s.damage[d] + s.warp * 0.5f;
    if (s.damage[d] >= 0) s.damage[d] = 0;
  }

  if (drawChance(s) > hundredths(20)) return Entry::MoveShip;
  const Device device = deviceNumbered(intOf(7.0f * random(s)) + 1.0f);
  if (drawChance(s) <= hundredths(50))
    spaceStorm(g, device);
  else
    temporaryTruce(g, device);
  return Entry::MoveShip;
}

}  // namespace engine
