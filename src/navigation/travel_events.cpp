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

// A chance from 91 hundredths explodes a star of the quadrant drawn; another
// from 91 hundredths lets a commander's tractor beam seize the ship, which
// costs half a stardate and mends every device by a unit.
constexpr int kSupernovaFrom = 91;
constexpr int kTractorBeamFrom = 91;
constexpr float kTractorBeamStardates = 0.5f;
constexpr float kTractorBeamRepair = 1.0f;
// In flight every damaged device mends by half a unit per warp factor.
constexpr float kRepairPerWarp = 0.5f;
// A chance up to 20 hundredths touches a device drawn from the seven: a
// storm on a chance up to 50 hundredths, a truce otherwise. Either changes
// its repair state by 5 x a draw + 1.
constexpr int kDeviceEventUpTo = 20;
constexpr int kStormUpTo = 50;
constexpr float kStormOrTruceSpread = 5.0f;
constexpr float kStormOrTruceLeast = 1.0f;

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
  s.stardate = s.stardate + kTractorBeamStardates;
  s.timeRoll = random(s);
  // The pull shakes every device one unit nearer working order.
  for (Device d : kDevices) {
    s.damage[d] = s.damage[d] + kTractorBeamRepair;
    if (s.damage[d] > 0) s.damage[d] = 0;
  }
  return true;
}

// A space storm damages the drawn device, unless a starbase shelters the ship.
void spaceStorm(Game& g, Device d) {
  GameState& s = g.s;
  if (s.condition == Condition::Docked) return;
  s.damage[d] = s.damage[d] - (kStormOrTruceSpread * random(s) + kStormOrTruceLeast);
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
    s.damage[d] = s.damage[d] + kStormOrTruceSpread * random(s) + kStormOrTruceLeast;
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
    if (drawChance(s) >= hundredths(kSupernovaFrom)) {
      if (const std::optional<Entry> ending = supernova(g, quadrant)) return *ending;
    }
  }
  // The tractor beam is drawn for whether or not a star exploded and
  // whether or not a commander is left.
  if (drawChance(s) >= hundredths(kTractorBeamFrom) && tractorBeam(g)) return Entry::EnterQuadrant;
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
    s.damage[d] = s.damage[d] + s.warp * kRepairPerWarp;
    if (s.damage[d] >= 0) s.damage[d] = 0;
  }

  if (drawChance(s) > hundredths(kDeviceEventUpTo)) return Entry::MoveShip;
  const Device device = deviceNumbered(intOf(kDeviceCount * random(s)) + 1.0f);
  if (drawChance(s) <= hundredths(kStormUpTo))
    spaceStorm(g, device);
  else
    temporaryTruce(g, device);
  return Entry::MoveShip;
}

}  // namespace engine
