// The experimental death ray (command 10) and ramming an enemy that blocks a
// move. The ray's one draw picks an outcome, from pseudo-stars to the end of
// the war; any firing but a lucky overload leaves it out of order for good.
// Ramming destroys the enemy, batters the ship and puts it in the enemy's cell.
#include "combat/combat.h"

#include "rules/rules.h"

namespace engine {
namespace {

// The ray can be fired 10 stardates into the mission (tested as more than
// 9.99), and is out of order for good once a firing drew 5 hundredths or more.
constexpr float kRayClosed = 9.99f;
constexpr float kRayOpens = 10.0f;
constexpr int kRayWorksBelow = 5;
// The thermal drain burns 95 % of the ship's energy and leaves 5 %.
constexpr float kEnergyBurned = 0.95f, kEnergyLeft = 0.05f;
// A quadrant of up to 8 enemies gains one per duplication, so never more than 9.
constexpr float kDuplicatesUpTo = 8;
// Ramming takes 500 units, and every device loses 4 x a draw + 1.
constexpr float kRammingEnergy = 500;
constexpr float kRammingDamageSpread = 4.0f;
constexpr float kRammingDamageLeast = 1.0f;

// Every empty cell becomes a star until the quadrant is next entered: the
// galaxy value does not know of them, so the next entry rebuilds the real map.
Entry pseudoStars(Game& g) {
  GameState& s = g.s;
  g.con.line(" TEMPORARY PSEUDO-STARS CREATED FROM ENERGY.");
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c)
      if (s.sectorMap.at(r, c) == SectorCode::Empty) s.sectorMap.at(r, c) = SectorCode::Star;
  g.con.newLine();
  return Entry::ShowSectorGrid;
}

// Every enemy of the quadrant is gone. Their records keep their energy, but
// with quadZargoths at 0 nothing looks at them until the next entry.
Entry annihilateQuadrant(Game& g) {
  GameState& s = g.s;
  g.con.line("*** DEATH RAY ANNIHILATES ALL ZARGOTHS IN QUADRANT", s.quadrant.row, "-", s.quadrant.col);
  s.zargothsLeft = s.zargothsLeft - s.quadZargoths;
  if (s.zargothsLeft <= 0) return Entry::Victory;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      SectorCode& cell = s.sectorMap.at(r, c);
      if (cell == SectorCode::Commander || cell == SectorCode::Zargoth) cell = SectorCode::Empty;
    }
  s.quadZargoths = 0;
  rewriteGalaxyValue(s);
  removeCommander(s, s.quadrant);
  return Entry::CommandInput;
}

// The quadrant's enemies double, but never beyond 9; a quadrant already
// holding more keeps its count. Entering it anew places them all afresh.
Entry duplicateZargoths(Game& g) {
  GameState& s = g.s;
  g.con.line("ZARGOTHS HIT BY MAIN BEAM DUPLICATED.");
  g.con.line("ENTIRE QUADRANT DISORDERD.");
  const int m = static_cast<int>(s.quadZargoths);
  for (int n = 0; n < m; ++n) {
    if (!(s.quadZargoths <= kDuplicatesUpTo)) break;
    s.quadZargoths += 1;
    s.zargothsLeft += 1;
  }
  rewriteGalaxyValue(s);
  return Entry::EnterAtRandomSector;
}

}  // namespace

Entry deathRay(Game& g) {
  GameState& s = g.s;
  if (s.startStardate + kRayClosed >= s.stardate) {
    g.con.line(" DEATH RAY CANNOT BE USED UNTIL STARDATE", s.startStardate + kRayOpens);
    g.con.newLine();
    return Entry::CommandInput;
  }
  if (s.deathRayRoll >= hundredths(kRayWorksBelow)) {
    g.con.line("DEATH RAY PERMANENTLY OUT OF ORDER.");
    g.con.newLine();
    return Entry::CommandInput;
  }
  if (s.shields == Shields::Up) {
    g.con.line(" YOU MUST LOWER YOUR SHIELDS TO FIRE.");
    g.con.newLine();
    return Entry::CommandInput;
  }

  // Each bound belongs to the range it closes.
  s.deathRayRoll = random(s);
  g.con.newLine();
  const float roll = s.deathRayRoll;
  if (roll <= hundredths(35)) {
    g.con.line(" *ANTI-MATTER OVERLOAD,");
    return pseudoStars(g);
  }
  if (roll <= hundredths(50)) {
    g.con.line("*** DEATH RAY BACKFIRES ***");
    g.con.line("*** BETTER LUCK NEXT TIME ***");
    return Entry::EntropyDeath;
  }
  if (roll <= hundredths(60)) return annihilateQuadrant(g);
  if (roll <= hundredths(75)) {
    g.con.line("*THERMAL REACTOR ENERGY DRAIN.");
    g.con.line(s.energy * kEnergyBurned, "UNITS OF ENERGY BURNED.");
    s.energy = s.energy * kEnergyLeft;
    return annihilateQuadrant(g);
  }
  if (roll <= hundredths(95)) {
    g.con.line("*MATTER/ANTI-MATTER TRANSFORMATION.");
    if (s.quadZargoths <= 0) return pseudoStars(g);
    return duplicateZargoths(g);
  }
  g.con.line("*** DEATH RAY GOES CRAZY ***");
  g.con.line("*** DESTROYS EVERY ZARGOTH IN THE GALAXY ***");
  g.con.line("*** ALSO DESTROYS", shipName(s));
  // Every enemy is gone, so the closing summary finds none left and the game
  // is scored once, as won.
  s.zargothsLeft = 0;
  return Entry::Victory;
}

Entry rammingCollision(Game& g) {
  GameState& s = g.s;
  g.con.newLine();
  s.shields = Shields::Down;
  // The rammed enemy's record fires no more; an enemy without a record is
  // named by its cell all the same.
  const Position rammed = s.rammedCell;
  enemyDestroyed(s, rammed, enemyAt(s, rammed), DestroyedBy::Ramming);
  g.con.line("*** EMERGENCY ALERT ***");
  g.con.line("*** COLLISION IMMINENT ***");
  g.con.newLine();
  g.con.newLine();
  g.con.line(shipName(s), "RAMS ZARGOTH AT SECTOR", rammed.row, "-", rammed.col);
  g.con.line("*** ZARGOTH DESTROYED,", shipName(s), "HEAVILY DAMAGED. ***");
  for (Device d : kDevices) s.damage[d] = s.damage[d] - (random(s) * kRammingDamageSpread + kRammingDamageLeast);
  s.energy -= kRammingEnergy;
  if (s.zargothsLeft <= 0) return Entry::Victory;

  // The survivors fire at the ship where the move left it, inside the
  // rammed cell; only then does it settle on the cell itself.
  enemyAttack(g);
  if (s.energy <= 0) return Entry::ShipDestroyedBare;
  s.sector = rammed;
  return Entry::DamageTable;
}

}  // namespace engine
