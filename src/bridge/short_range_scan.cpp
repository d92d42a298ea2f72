// The short-range scan: the ship's condition and its colour, docking at a
// starbase next to the ship, the enemies' fire on the first scan after
// arrival, and the sector grid with its eight-line status panel.
#include <string>

#include "bridge/bridge.h"

#include "rules/rules.h"

namespace engine {
namespace {

// Without enemies the condition is green while the energy is at least a
// tenth of the first ship's full store, yellow below.
constexpr float kGreenShare = 0.1f;

// The condition, and the colour the scan shows it in from here on.
void setCondition(Game& g, Condition condition) {
  g.s.condition = condition;
  g.s.conditionColour = colourOf(condition);
  g.con.setColor(static_cast<int>(g.s.conditionColour), 0);
}

// True when a starbase stands in one of the cells around the ship (the box
// shrinks at the quadrant's edges; the ship's own cell is part of it).
bool starbaseAlongside(const GameState& s) {
  const float top = s.sector.row - 1.0f < 1.0f ? 1.0f : s.sector.row - 1.0f;
  const float bottom = s.sector.row + 1.0f > 8.0f ? 8.0f : s.sector.row + 1.0f;
  const float left = s.sector.col - 1.0f < 1.0f ? 1.0f : s.sector.col - 1.0f;
  const float right = s.sector.col + 1.0f > 8.0f ? 8.0f : s.sector.col + 1.0f;
  for (float i = top; i <= bottom; i += 1.0f)
    for (float j = left; j <= right; j += 1.0f)
      if (s.sectorMap[Position{i, j}] == SectorCode::Starbase) return true;
  return false;
}

// The panel text beside grid row i; row 3 also charts the quadrant.
void statusLine(Game& g, int i) {
  GameState& s = g.s;
  switch (i) {
    case 1: g.con.line("STARDATE      ", s.stardate); break;
    case 2: g.con.line("CONDITION     ", conditionName(s.condition)); break;
    case 3:
      g.con.line("QUADRANT          ", s.quadrant.row, "-", s.quadrant.col);
      s.knownGalaxy[s.quadrant] =
          s.galaxy[s.quadrant];
      break;
    case 4: g.con.line("SECTOR            ", s.sector.row, "-", s.sector.col); break;
    case 5: g.con.line("ENERGY            ", s.energy); break;
    case 6: g.con.line("PHOTON TORPEDOES ", s.torpedoes); break;
    case 7: g.con.line("ZARGOTHS LEFT    ", s.zargothsLeft); break;
    default:
      g.con.line("ENERGY SHEILDS   ", s.shields == Shields::Up ? "UP" : "DOWN", ",", s.shieldEnergy);
      break;
  }
}

}  // namespace

Entry shortRangeScan(Game& g) {
  GameState& s = g.s;
  if (s.shortRangeScans < kMostShortRangeScans) s.shortRangeScans += 1;
  if (starbaseAlongside(s)) {
    setCondition(g, Condition::Docked);
    resupply(s);
  } else if (s.quadZargoths > 0) {
    setCondition(g, Condition::Red);
  } else if (s.fullEnergy * kGreenShare <= s.energy) {
    setCondition(g, Condition::Green);
  } else {
    setCondition(g, Condition::Yellow);
  }
  // Only the scan that follows the first arrival of a game lets the enemies
  // fire; the condition is not worked out again after their fire.
  if (s.arrived) enemyAttack(g);
  if (s.energy <= 0) return Entry::ShipDestroyedFull;
  if (outOfOrder(s, Device::ShortRangeSensors)) return deviceOutOfOrder(g, "SHORT RANGE SENSORS ARE OUT");
  return Entry::ShowSectorGrid;
}

Entry showSectorGrid(Game& g) {
  GameState& s = g.s;
  g.con.printText("----------------------");
  for (int i = 1; i <= 8; ++i) {
    // Each cell's glyph and a blank, then four blanks: the 20 columns always
    // fit from column 1, so they go out as one text.
    char cells[8 * 4 + 4];
    std::size_t n = 0;
    for (int j = 1; j <= 8; ++j) {
      const std::string_view glyph = glyphOf(s.sectorMap.at(i, j));
      n += glyph.copy(cells + n, 3);
      cells[n++] = ' ';
    }
    for (int k = 0; k < 4; ++k) cells[n++] = ' ';
    g.con.printText(std::string_view(cells, n), console::End::None);
    statusLine(g, i);
  }
  g.con.printText("--------------------------");
  return Entry::CommandPrompt;
}

}  // namespace engine
