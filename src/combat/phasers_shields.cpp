// Phasers and the energy shields. A phaser volley spends main energy once and
// shares it over every live enemy of the quadrant, weakened by distance; the
// shields take 200 from their reserve to go up and must be down to fire.
// Every one of these commands provokes the enemies' return fire.
#include "combat/combat.h"

#include "rules/rules.h"

namespace engine {
namespace {

// A volley hits each enemy with (a draw + 3) / its distance x the units fired.
constexpr float kPhaserHitBase = 3.0f;
// Raising the shields takes 200 units from their reserve.
constexpr float kShieldsRaisingCost = 200.0f;

}  // namespace

Entry shieldsUpCannotFire(Game& g) {
  g.con.line("YOU MUST LOWER YOUR ENERGY SHIELDS TO FIRE.");
  g.con.newLine();
  return Entry::CommandInput;
}

Entry firePhasers(Game& g) {
  GameState& s = g.s;
  if (outOfOrder(s, Device::PhaserControl)) return deviceOutOfOrder(g, " PHASER CONTROL IS DISABLED");
  if (s.shields == Shields::Up) return shieldsUpCannotFire(g);

  // Asked again until the ship can pay for the volley; 0 or less cancels.
  float units = 0;
  for (;;) {
    g.con.line("PHASERS LOCKED ON TARGET.  ENERGY AVAILABLE = ", s.energy);
    g.con.printText("NUMBER OF UNITS TO FIRE:", console::End::None);
    units = g.con.readNumber();
    if (!(units > 0)) return Entry::CommandPrompt;
    if (!(s.energy - units < 0)) break;
  }
  s.energy = s.energy - units;

  if (s.quadZargoths > 0) {
    // Every enemy's share is divided by the enemies present when the volley
    // starts, even after some of them have died in it.
    const float targetCount = s.quadZargoths;
    for (Enemy& enemy : s.enemies) {
      if (!(enemy.energy > 0)) continue;
      const float hit = (random(s) + kPhaserHitBase) / distance(s, enemy) * units;
      const float share = hit / targetCount;
      enemy.energy = enemy.energy - share;
      g.con.line(share, "UNIT HIT ON ZARGOTH AT SECTOR", enemy.at.row, "-", enemy.at.col);
      g.con.line("(", enemy.energy, "LEFT)");
      if (enemy.energy <= 0) {
        g.con.line("*** ZARGOTH AT SECTOR", enemy.at.row, "-", enemy.at.col, "DESTROYED.");
        enemyDestroyed(s, enemy.at, &enemy, DestroyedBy::Weapon);
        if (s.zargothsLeft <= 0) return Entry::Victory;
      }
    }
    // A quadrant swept clean has nobody left to fire back.
    if (!(s.quadZargoths > 0)) return Entry::CommandPrompt;
    enemyAttack(g);
  }
  return s.energy > 0 ? Entry::CommandPrompt : Entry::ShipDestroyedFull;
}

Entry raiseShields(Game& g) {
  GameState& s = g.s;
  if (outOfOrder(s, Device::EnergyShields)) {
    g.con.line("ENERGY SHIELDS DISABLED.");
    return Entry::CommandInput;
  }
  if (s.shields == Shields::Up) {
    g.con.line("ENERGY SHIELDS ALREADY ACTIVATED.");
    g.con.newLine();
    return Entry::CommandInput;
  }
  if (s.shieldEnergy < kShieldsRaisingCost) {
    g.con.line("SHIELD ENERGY DRAINED.");
    g.con.newLine();
    return Entry::CommandInput;
  }
  g.con.newLine();
  g.con.line("ENERGY SHIELDS ACTIVATED.");
  g.con.newLine();
  s.shields = Shields::Up;
  s.shieldEnergy = s.shieldEnergy - kShieldsRaisingCost;
  if (s.energy <= 0) return Entry::ShipDestroyedFull;
  // The attack now meets raised shields; a knock-out in it may still reach
  // the hull, but the next command is read at once.
  enemyAttack(g);
  return Entry::CommandInput;
}

Entry lowerShields(Game& g) {
  GameState& s = g.s;
  g.con.newLine();
  g.con.line("ENERGY SHIELDS DEACTIVATED.");
  g.con.newLine();
  // The 200 spent on raising them is not given back.
  s.shields = Shields::Down;
  enemyAttack(g);
  return Entry::CommandPrompt;
}

}  // namespace engine
