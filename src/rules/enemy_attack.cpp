// The enemies' return fire: nothing with no enemies, the starbase's shelter
// when docked, the pass against raised shields, or the surrender offer and the
// pass against the hull. It never ends the game itself; callers test energy.
#include "rules/rules.h"

namespace engine {
namespace {

// An enemy's hit is (a draw + 2) x its energy / its distance from the ship.
constexpr float kHitBase = 2.0f;
// A hit on the hull of more than 180 units damages one of the seven devices,
// drawn, by (a draw + 1.5) x the hit / 200.
constexpr float kCriticalHitAbove = 180.0f;
constexpr float kCriticalDamageBase = 1.5f;
constexpr float kCriticalDamageDivisor = 200.0f;
// The first ship is offered surrender when it has no more energy than 150
// units for each enemy of the quadrant.
constexpr float kSurrenderEnergyPerEnemy = 150.0f;

// One enemy's hit on the ship, shields or hull.
float hitFrom(GameState& s, const Enemy& enemy) {
  return (random(s) + kHitBase) * enemy.energy / distance(s, enemy);
}

void hullAttack(Game& g, int firstRecord) {
  GameState& s = g.s;
  for (int i = firstRecord; i <= kEnemySlots; ++i) {
    const Enemy& enemy = s.enemies[i];
    if (!(enemy.energy > 0)) continue;
    const float hit = hitFrom(s, enemy);
    s.energy = s.energy - hit;
    g.con.line(hit, "UNIT HIT ON", shipName(s), "FROM ZARGOTH, SECTOR", enemy.at.row, "-", enemy.at.col);
    if (hit > kCriticalHitAbove) {
      const Device d = deviceNumbered(intOf(random(s) * kDeviceCount + 1.0f));
      s.damage[d] = s.damage[d] - (random(s) + kCriticalDamageBase) * hit / kCriticalDamageDivisor;
      g.con.line("*** CRITICAL HIT, ", deviceName(d), " DAMAGED ***");
    }
    g.con.line("(", s.energy, "LEFT)");
  }
  g.con.newLine();
}

void shieldAttack(Game& g) {
  GameState& s = g.s;
  for (int i = 1; i <= kEnemySlots; ++i) {
    const Enemy& enemy = s.enemies[i];
    if (!(enemy.energy > 0)) continue;
    const float hit = hitFrom(s, enemy);
    s.shieldEnergy = s.shieldEnergy - hit;
    if (s.shieldEnergy <= 0) {
      g.con.line("** ZARGOTHS ATTACK--ENERGY SHIELDS KNOCKED OUT **");
      g.con.newLine();
      s.shields = Shields::Down;
      hullAttack(g, i + 1);
      return;
    }
  }
  g.con.line("** ZARGOTHS ATTACK--ENERGY SHIELDS PROTECT THE ", shipName(s), " **");
  g.con.newLine();
}

// Returns true when the player surrenders.
bool surrenderOffer(Game& g) {
  GameState& s = g.s;
  g.con.newLine();
  g.con.line("   ZARGOTH COMMANDER TO PATHFINDER---");
  g.con.line("AS YOU WELL KNOW, YOU ARE DANGEROUSLY LOW ON ENERGY");
  g.con.line("AND WILL PROBABLY BE DESTROYED BY MY NEXT ATTACK.");
  g.con.line("AS AN OFFICER AND GENTLEMAN, I OFFER YOU A CHANCE TO ");
  g.con.line("SAVE YOURSELF AND CREW----");
  g.con.printText("DO YOU SURRENDER:", console::End::None);
  if (answersNo(g.con.readText())) return false;
  s.surrender = Surrender::Surrendered;
  s.capture = Capture::Pending;
  return true;
}

}  // namespace

void enemyAttack(Game& g) {
  GameState& s = g.s;
  if (s.quadZargoths <= 0) return;
  if (s.condition == Condition::Docked) {
    g.con.line("STARBASE SHIELDS PROTECT THE", shipName(s));
    return;
  }
  if (s.shields == Shields::Up) {
    shieldAttack(g);
    return;
  }
  if (s.quadZargoths * kSurrenderEnergyPerEnemy >= s.energy && !s.replacementShip) {
    if (surrenderOffer(g)) return;
  }
  g.con.newLine();
  hullAttack(g, 1);
}

}  // namespace engine
