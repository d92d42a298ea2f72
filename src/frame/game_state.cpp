// The shared helpers of the game state.
#include "frame/game_state.h"

namespace engine {

float random(GameState& s) { return s.rng.uniform(); }

float randomCell(GameState& s) { return intOf(8.0f * random(s)) + 1.0f; }

void drawChance(GameState& s) {
  const float r = random(s);
  const float k = std::floor(r * 100.0f + 0.5f);  // halves go up
  s.chance = k / 100.0f;
}

float distance(const GameState& s) {
  const int i = sub(s.fnIndex, kEnemySlots);
  const float dr = s.zargoth[i][1] - s.sectorRow;
  const float dc = s.zargoth[i][2] - s.sectorCol;
  const float sum = dr * dr + dc * dc;
  return sqrtOf(sum);
}

void shipIdentity(GameState& s) {
  if (s.replacementShip == 1.0f) {
    s.shipGlyphCode = 5;
    s.shipName = " DERIVA RAVIVO ";
  } else {
    s.shipName = " PATHFINDER ";
    s.shipGlyphCode = 1;
  }
}

void initGlyphs(GameState& s) {
  static const char* const kGlyphs[7] = {".", "P", "Z", "B", "*", "Q", "C"};
  for (int c = 0; c < 7; ++c) s.glyph[c] = kGlyphs[c];
}

void initDeviceNames(GameState& s) {
  static const char* const kNames[8] = {"",
                                        "WARP ENGINES",
                                        "S. R. SENSORS",
                                        "L. R. SENSORS",
                                        "PHASER CNTRL",
                                        "PHOTON TUBES",
                                        "DAMAGE CNTRL",
                                        "ENERGY SHIELDS"};
  for (int d = 1; d <= 7; ++d) s.deviceName[d] = kNames[d];
}

QuadrantCounts decodeQuadrant(float g) {
  const float w = g * 0.010001f;
  const float enemies = intOf(w);
  const float starbases = intOf((w - enemies) * 10.0f);
  const float stars = g - intOf(g * 0.1f) * 10.0f;
  return {enemies, starbases, stars};
}

void rewriteGalaxyValue(GameState& s) {
  s.galaxy[sub(s.quadRow, 8)][sub(s.quadCol, 8)] =
      s.quadZargoths * 100.0f + s.quadStarbases * 10.0f + s.quadStars;
}

}  // namespace engine
