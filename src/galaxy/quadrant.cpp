// Quadrant entry: the sector map and the enemy table are built afresh from the
// quadrant's galaxy value on every arrival.
#include "galaxy/galaxy.h"

#include "rules/rules.h"

namespace engine {

void clearSectorMap(GameState& s) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) s.sectorMap.at(r, c) = SectorCode::Empty;
}

void clearEnemyTable(GameState& s) {
  for (Enemy& e : s.enemies) e = Enemy{};
}

Entry enterQuadrant(Game& g) {
  GameState& s = g.s;
  const QuadrantCounts counts = s.galaxy[s.quadrant].counts();
  s.quadZargoths = counts.enemies;
  s.quadStarbases = counts.starbases;
  s.quadStars = counts.stars;
  // A docked ship arriving anywhere is docked no longer: the starbase it was
  // docked at is not in this quadrant's map.
  if (s.condition == Condition::Docked) s.condition = Condition::Moving;
  clearEnemyTable(s);
  clearSectorMap(s);
  s.sectorMap[s.sector] = shipCode(s);

  // A quadrant holds at most 13 enemies (9 plus four commanders), which the
  // table has room for.
  if (s.quadZargoths > kEnemySlots) s.quadZargoths = kEnemySlots;
  Position lastEnemy;  // a commander is the last enemy placed
  for (int i = 1; i <= static_cast<int>(s.quadZargoths); ++i) {
    lastEnemy = placeInFreeCell(s);
    s.sectorMap[lastEnemy] = SectorCode::Zargoth;
    s.enemies[i] = Enemy{lastEnemy, s.zargothEnergy};
  }
  for (const Position& commander : s.commanders) {
    if (commander == s.quadrant && s.quadZargoths > 0) {
      s.enemies[static_cast<int>(s.quadZargoths)].energy = kCommanderEnergy;
      s.sectorMap[lastEnemy] = SectorCode::Commander;
    }
  }
  for (int i = 1; i <= static_cast<int>(s.quadStarbases); ++i) {
    const Position cell = placeInFreeCell(s);
    s.sectorMap[cell] = SectorCode::Starbase;
  }
  for (int i = 1; i <= static_cast<int>(s.quadStars); ++i) {
    const Position cell = placeInFreeCell(s);
    s.sectorMap[cell] = SectorCode::Star;
  }
  s.arrived = true;
  if (s.shortRangeScans == 0) return Entry::ShortRangeScan;
  enemyAttack(g);
  if (s.energy > 0) return Entry::CommandPrompt;
  return Entry::ShipDestroyedFull;
}

Entry enterAtRandomSector(Game& g) {
  g.s.sector.row = randomCell(g.s);
  g.s.sector.col = randomCell(g.s);
  return Entry::EnterQuadrant;
}

}  // namespace engine
