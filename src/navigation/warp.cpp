// Warp movement: command 0's course and warp prompts, the engines' stage of
// the travel sequence (shield cost, time roll, warp 12), and the move itself:
// the steps across the sector map, blocked moves, ramming, and the crossing
// into another quadrant with the galaxy's edge.
#include "navigation/navigation.h"

#include "rules/rules.h"

namespace engine {
namespace {

// The engines' highest factor, at which the ship goes through warp 12's time
// portal; with the warp engines damaged, a quarter of a factor at most.
constexpr float kHighestWarp = 12;
constexpr float kDamagedEnginesWarp = 0.25f;
// Raised shields carry a load of 200, and moving costs a quarter of it per
// warp factor and a quarter more.
constexpr float kShieldLoad = 200.0f;
constexpr float kShieldLoadPerWarp = 0.25f;
// A move from warp 0.2 on draws a new time roll.
constexpr float kTimeRollFromWarp = 0.2f;
// A move takes 8 steps of one sector per warp factor and 2 units of energy
// a step, and 2.5 tenths of a stardate per warp factor, rounded.
constexpr float kStepsPerWarp = 8.0f;
constexpr float kEnergyPerStep = 2.0f;
constexpr float kTenthsPerWarp = 2.5f;
// A sector is an eighth of a quadrant, and the move's quadrant is reckoned
// from the centre of its starting cell, half a sector in.
constexpr float kQuadrantPerSector = 0.125f;
constexpr float kHalfSector = 0.0625f;
// The galaxy's edge warns twice; the third meeting is fatal.
constexpr float kEdgeWarnings = 2;

// The ship has tried to leave the galaxy. The first two times bring a
// warning; the third is fatal. Returns false when the game ends.
bool galaxyEdge(Game& g) {
  GameState& s = g.s;
  if (s.edgeCount <= kEdgeWarnings) {
    g.con.newLine();
    g.con.line("STARSHIP ENCOUNTERS END OF GALAXY.");
    g.con.newLine();
    g.con.line("FOOLISH MORTAL, YOU HAVE ATTEMPTED TO VENTURE OUT OF");
    g.con.line("THE GALAXY INTO SUB-SPACE.  ON THE THIRD TIME YOU TRY");
    g.con.line("THIS, THE LIVING GOD, VOSH, WILL DESTROY YOU.");
    s.edgeCount = s.edgeCount + 1;
    return true;
  }
  g.con.newLine();
  g.con.line("YOU HAVE DARED ENTER SUB-SPACE A THIRD TIME.");
  g.con.line("FOR THIS, ************ YOU DIE ****************");
  return false;
}

// A quadrant row or column beyond the galaxy's edge, and the edge's own.
bool beyondEdge(float x) { return x < 1 || x > 8; }
float keptInGalaxy(float x) { return x < 1 ? 1.0f : (x > 8 ? 8.0f : x); }

// The ship has left the sector map. The new quadrant follows from the whole
// warp distance measured from the centre of the starting cell, not from where
// the steps crossed the border; a crossing past the galaxy's edge is clamped.
Entry crossQuadrant(Game& g, Step step, Position start) {
  GameState& s = g.s;
  s.quadrant.row = intOf(s.warp * step.row + start.row * kQuadrantPerSector + s.quadrant.row - kHalfSector);
  s.quadrant.col = intOf(s.warp * step.col + start.col * kQuadrantPerSector + s.quadrant.col - kHalfSector);
  const bool edgeHit = beyondEdge(s.quadrant.row) || beyondEdge(s.quadrant.col);
  s.quadrant.row = keptInGalaxy(s.quadrant.row);
  s.quadrant.col = keptInGalaxy(s.quadrant.col);
  if (edgeHit && !galaxyEdge(g)) return Entry::EntropyDeath;
  g.con.newLine();
  if (s.galaxy[s.quadrant].destroyed()) {
    g.con.line("*** HEY STUPID.  YOU WERE WARNED NOT TO STOP IN A");
    g.con.line("QUADRANT WHERE A SUPERNOVA HAD OCCURRED.");
    g.con.line("FOR THIS, ************ YOU DIE ****************");
    return Entry::EntropyDeath;
  }
  return Entry::EnterAtRandomSector;
}

// The ship settles in the cell its position rounds to.
Entry arrive(GameState& s) {
  s.sector.row = intOf(s.sector.row + 0.5f);
  s.sector.col = intOf(s.sector.col + 0.5f);
  s.sectorMap[s.sector] = shipCode(s);
  return Entry::CommandPrompt;
}

}  // namespace

Entry warpMove(Game& g) {
  GameState& s = g.s;
  s.condition = Condition::Moving;
  for (;;) {
    g.con.printText("COURSE (1-8.9999):", console::End::None);
    s.course = g.con.readNumber();
    if (s.course == 0) return Entry::CommandPrompt;
    if (s.course < 1) return Entry::CommandInput;
    if (s.course >= 9) continue;
    g.con.printText("WARP FACTOR (0-12):", console::End::None);
    s.warp = g.con.readNumber();
    if (s.warp < 0 || s.warp > kHighestWarp) return Entry::CommandInput;
    if (s.warp > kDamagedEnginesWarp && outOfOrder(s, Device::WarpEngines)) {
      g.con.line("WARP ENGINES ARE DAMAGED, MAXIMUM SPEED = WARP .25");
      continue;
    }
    return Entry::SupernovaCheck;
  }
}

Entry engageEngines(Game& g) {
  GameState& s = g.s;
  // Raised shields cost 50 units per warp factor and 50 more: a quarter of
  // their load, as the rules compute it.
  const float shieldLoad = s.shields == Shields::Up ? kShieldLoad : 0.0f;
  s.energy = s.energy - s.warp * shieldLoad * kShieldLoadPerWarp - shieldLoad * kShieldLoadPerWarp;
  if (s.energy <= 0) return Entry::ShipDestroyedFull;
  if (s.warp >= kTimeRollFromWarp) s.timeRoll = random(s);
  if (s.warp == kHighestWarp) return Entry::Warp12;
  return Entry::TravelEvents;
}

Entry moveShip(Game& g) {
  GameState& s = g.s;
  const float steps = intOf(s.warp * kStepsPerWarp);
  s.stardate = s.stardate + intOf(s.warp * kTenthsPerWarp + 0.5f) / 10.0f;
  // The steps' energy is charged now; the next test of the energy notices
  // an empty store.
  s.energy = s.energy - kEnergyPerStep * steps;
  s.sectorMap[s.sector] = SectorCode::Empty;
  const Position start = s.sector;
  if (s.stardate > s.startStardate + s.missionYears) return Entry::ShipDestroyedFull;
  const Step step = courseVector(s.course);

  // Each step is one sector long. Every step leaves the map or enters a cell
  // it tests, so the loop ends well before the steps run out on a long move.
  for (float k = 1; k <= steps; k = k + 1) {
    const float fromRow = s.sector.row;
    const float fromCol = s.sector.col;
    s.sector.row = s.sector.row + step.row;
    s.sector.col = s.sector.col + step.col;
    const Position next{intOf(s.sector.row + 0.5f), intOf(s.sector.col + 0.5f)};
    if (s.sector.row < 0.5f || s.sector.col < 0.5f || s.sector.row >= 8.5f || s.sector.col >= 8.5f)
      return crossQuadrant(g, step, start);
    const SectorCode blocker = s.sectorMap[next];
    if (blocker == SectorCode::Empty) continue;

    if (blocker == SectorCode::Commander || blocker == SectorCode::Zargoth) {
      // A commander leaves the list before the ramming is resolved.
      if (blocker == SectorCode::Commander) removeCommander(s, s.quadrant);
      s.rammedCell = next;
      return Entry::RammingCollision;
    }

    g.con.newLine();
    g.con.line(shipName(s), "BLOCKED BY OBJECT AT SECTOR", next.row, "-", next.col);
    // The ship stops in the cell it held before this step. Taking the step
    // back by subtraction can round into a cell the path never entered (an
    // enemy, a star, or off the map), so the position before the step is
    // restored instead. The move's time and energy stay spent.
    s.sector.row = fromRow;
    s.sector.col = fromCol;
    return arrive(s);
  }
  return arrive(s);
}

}  // namespace engine
