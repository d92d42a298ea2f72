// The shared helpers of the game state.
#include "frame/game_state.h"

namespace engine {

float random(GameState& s) { return s.rng.uniform(); }

// Takes one draw from the game's generator for each coordinate, so adding or reordering calls
// shifts every later draw. A draw of 0.5 gives intOf(4.0) + 1 = 5.
float randomCell(GameState& s) { return intOf(8.0f * random(s)) + 1.0f; }

float drawChance(GameState& s) {
  const float r = random(s);
  // A draw of 0.126 becomes intOf-like 13 and returns 0.13; draws under 0.005 give 0, and those
  // from 0.995 up give 1.
  const float k = std::floor(r * 100.0f + 0.5f);  // halves go up
  return k / 100.0f;
}

float distance(const GameState& s, const Enemy& enemy) {
  const float dr = enemy.at.row - s.sector.row;
  const float dc = enemy.at.col - s.sector.col;
  const float sum = dr * dr + dc * dc;
  return sqrtOf(sum);
}

// The pointer leads into s.enemies itself, so writing through it changes the game state; nullptr
// means no enemy has that position.
Enemy* enemyAt(GameState& s, Position cell) {
  for (Enemy& e : s.enemies)
    if (e.at == cell) return &e;
  return nullptr;
}

// A yes/no answer is judged by its first character.
bool answersYes(std::string_view answer) { return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y'); }
bool answersNo(std::string_view answer) { return !answer.empty() && (answer[0] == 'N' || answer[0] == 'n'); }

std::string_view shipName(const GameState& s) {
  return s.replacementShip ? " DERIVA RAVIVO " : " PATHFINDER ";
}

SectorCode shipCode(const GameState& s) {
  return s.replacementShip ? SectorCode::Replacement : SectorCode::Ship;
}

const Supplies& suppliesOf(const GameState& s) {
  return s.replacementShip ? kDerivaRavivoSupplies : kPathfinderSupplies;
}

std::string_view conditionName(Condition c) {
  static constexpr std::string_view kNames[] = {"", "DOCKED", "GREEN", "YELLOW", "RED", "MOVING", "RIDICULOUS"};
  // The enum's numeric value is the index and 6 is the last one, so a new condition needs a name
  // in the same place and a higher limit.
  return kNames[place("condition names", static_cast<int>(c), 6)];
}

ConditionColour colourOf(Condition c) {
  switch (c) {
    case Condition::Docked: return ConditionColour::Docked;
    case Condition::Green: return ConditionColour::Green;
    case Condition::Yellow: return ConditionColour::Yellow;
    case Condition::Red: return ConditionColour::Red;
    default: return ConditionColour::None;
  }
}

std::string_view glyphOf(SectorCode code) {
  static constexpr std::string_view kGlyphs[7] = {".", "P", "Z", "B", "*", "Q", "C"};
  return kGlyphs[place("sector glyphs", static_cast<int>(code), 6)];
}

Device deviceNumbered(float n) { return static_cast<Device>(place("device list", n, 7)); }

std::string_view deviceName(Device d) {
  static constexpr std::string_view kNames[8] = {"",
                                                 "WARP ENGINES",
                                                 "S. R. SENSORS",
                                                 "L. R. SENSORS",
                                                 "PHASER CNTRL",
                                                 "PHOTON TUBES",
                                                 "DAMAGE CNTRL",
                                                 "ENERGY SHIELDS"};
  return kNames[place("device list", static_cast<int>(d), 7)];
}

// `width` counts only the inside: 3 gives five characters, 0 just the two corners. It must not be
// negative.
std::string boxEdge(char left, int width, char right) {
  std::string edge(static_cast<std::size_t>(width) + 2, '\xCD');
  edge.front() = left;
  edge.back() = right;
  return edge;
}

QuadrantCounts QuadrantValue::counts() const {
  const float g = number_;
  // The factor is a little over 1/100 so that the tens digit survives rounding. For 310, w is
  // about 3.1003, leaving 1.003 and so 1 starbase; a plain 0.01f would leave 0.999999 and lose it.
  const float w = g * 0.010001f;
  const float enemies = intOf(w);
  const float starbases = intOf((w - enemies) * 10.0f);
  const float stars = g - intOf(g * 0.1f) * 10.0f;
  return {enemies, starbases, stars};
}

// Searches row by row, so the lowest row wins, then the lowest column.
std::optional<Position> firstStarbaseQuadrant(const GameState& s) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c)
      if (s.galaxy.at(r, c).counts().starbases > 0)
        return Position{static_cast<float>(r), static_cast<float>(c)};
  return std::nullopt;
}

// Packs the current quadrant's counts back into the galaxy; until this runs, firstStarbaseQuadrant
// still sees the old value.
void rewriteGalaxyValue(GameState& s) {
  s.galaxy[s.quadrant] = QuadrantValue::holding(s.quadZargoths, s.quadStarbases, s.quadStars);
}

}  // namespace engine
