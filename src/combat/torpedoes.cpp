// Photon torpedoes, one at a time or in a spread of three. Each torpedo flies
// cell by cell from the ship's sector, printing its track, and stops at the
// first enemy, starbase or star it meets; the enemies answer after a single
// torpedo or after the whole spread. The command is one entry: the torpedoes
// of a spread are a loop inside it, and only its exits are returned.
#include "combat/combat.h"

#include "rules/rules.h"

namespace engine {
namespace {

// A spread is three torpedoes, and is fired only with three in the tubes.
constexpr int kSpreadTorpedoes = 3;
// The spread angle the question allows.
constexpr float kNarrowestSpread = 0.05f, kWidestSpread = 0.3f;
// A chance from 92 hundredths misfires the torpedo onto a random course.
constexpr int kMisfireFrom = 92;
// Each step of the track before the enemy is reached gives it 3 hundredths
// more of a chance to slip away; a chance of 15 hundredths or less then only
// damages it, to 40 % of its energy.
constexpr int kEvasionPerStep = 3;
constexpr int kDamagedUpTo = 15;
constexpr float kDamagedEnergyKept = 0.4f;

// How one torpedo's flight ends for the command.
enum class Flight { Done, Victory };

// The flight values of one torpedo.
struct Torpedo {
  Step step;               // along its course
  float row = 0, col = 0;  // exact position
  int trackSteps = -1;     // steps inside the quadrant before the current one
  Position cell;           // the cell it is in
};

void evasionLine(Game& g, const char* outcome) {
  g.con.newLine();
  g.con.line("** ZARGOTH EVASIVE ACTION---");
  g.con.line(outcome);
}

// A torpedo reaching an enemy: the longer its track, the likelier the enemy
// slips away; otherwise it is damaged, or destroyed.
Flight evasiveAction(Game& g, const Torpedo& t) {
  GameState& s = g.s;
  if (hundredths(kEvasionPerStep * t.trackSteps) > drawChance(s)) {
    evasionLine(g, "* TORPEDO MISSED *");
    return Flight::Done;
  }
  const float chance = drawChance(s);
  Enemy* record = enemyAt(s, t.cell);
  if (chance <= hundredths(kDamagedUpTo)) {
    evasionLine(g, "* ZARGOTH DAMAGED BUT NOT DESTROYED *");
    if (record != nullptr) record->energy = record->energy * kDamagedEnergyKept;
    return Flight::Done;
  }
  g.con.newLine();
  g.con.line("*** ZARGOTH DESTROYED ***");
  enemyDestroyed(s, t.cell, record, DestroyedBy::Weapon);
  return s.zargothsLeft <= 0 ? Flight::Victory : Flight::Done;
}

// The flight, step by step, until the torpedo leaves the quadrant or meets
// something it stops at. Ships' own cells and empty ones are flown through.
Flight torpedoTrack(Game& g, Torpedo& t) {
  GameState& s = g.s;
  for (;;) {
    t.row = t.row + t.step.row;
    t.col = t.col + t.step.col;
    // Written so that anything but a position inside the map counts as gone;
    // a position inside always falls in a cell from 1 to 8.
    const bool inside = t.row >= 0.5f && t.row < 8.5f && t.col >= 0.5f && t.col < 8.5f;
    if (!inside) {
      g.con.newLine();
      g.con.line("TORPEDO MISSED");
      return Flight::Done;
    }
    t.trackSteps += 1;
    t.cell = Position{intOf(t.row + 0.5f), intOf(t.col + 0.5f)};
    g.con.line(t.cell.row, "-", t.cell.col);
    SectorCode& cell = s.sectorMap[t.cell];
    if (cell == SectorCode::Zargoth || cell == SectorCode::Commander) return evasiveAction(g, t);
    if (cell == SectorCode::Starbase) {
      cell = SectorCode::Empty;
      g.con.newLine();
      g.con.line("***STARBASE DESTROYED ... CONGRATULATIONS***");
      s.quadStarbases = s.quadStarbases - 1.0f;
      // The galaxy has one starbase fewer too, so the teleporter and a rescue
      // never look for this one.
      s.starbasesTotal = s.starbasesTotal - 1.0f;
      s.condition = Condition::Ridiculous;
      rewriteGalaxyValue(s);
      return Flight::Done;
    }
    if (cell == SectorCode::Star) {
      cell = SectorCode::Empty;
      g.con.newLine();
      g.con.line("***STAR DESTROYED***");
      // The death ray's pseudo-stars are not counted, so the count stops at 0.
      s.quadStars = s.quadStars - 1.0f;
      if (s.quadStars < 0) s.quadStars = 0;
      rewriteGalaxyValue(s);
      return Flight::Done;
    }
  }
}

// The torpedoes of one command: the course of the next, and its number in a
// spread of three (0 when a single torpedo is fired or the spread was aborted).
struct Volley {
  float course = 0;
  int spreadTorpedo = 0;
};

// One torpedo: it may misfire onto a random course (which also ends a
// spread after this torpedo), then flies from the ship's sector.
Flight launchTorpedo(Game& g, Volley& v) {
  GameState& s = g.s;
  if (drawChance(s) >= hundredths(kMisfireFrom)) {
    g.con.line(" TORPEDO MISFIRES.");
    v.course = v.course + random(s) * 8.0f + 1.0f;
    if (v.course >= 9) v.course = v.course - 8.0f;
    if (v.spreadTorpedo != 0) {
      g.con.line("REMAINDER OF SPREAD ABORTED.");
      v.spreadTorpedo = 0;
    }
  }
  Torpedo t;
  t.step = courseVector(v.course);
  t.row = s.sector.row;
  t.col = s.sector.col;
  s.torpedoes = s.torpedoes - 1.0f;
  g.con.printText("TORPEDO TRACK:", console::End::None);
  return torpedoTrack(g, t);
}

// Announces the next torpedo of a spread and turns the course: the first
// flies the typed course minus the angle, the next ones each the angle more.
Flight spreadStep(Game& g, Volley& v, float spreadAngle) {
  g.con.put("NUMBER", static_cast<float>(v.spreadTorpedo));
  if (v.spreadTorpedo == 1) v.course = v.course - spreadAngle;
  else v.course = v.course + spreadAngle;
  if (v.course < 1) v.course = v.course + 8.0f;
  else if (v.course >= 9) v.course = v.course - 8.0f;
  return launchTorpedo(g, v);
}

}  // namespace

Entry fireTorpedoes(Game& g) {
  GameState& s = g.s;
  if (outOfOrder(s, Device::PhotonTubes)) return deviceOutOfOrder(g, "PHOTON TUBES ARE NOT OPERATIONAL");
  if (s.torpedoes <= 0) {
    g.con.line("ALL PHOTON TORPEDOES EXPENDED");
    return Entry::CommandPrompt;
  }
  if (s.shields == Shields::Up) return shieldsUpCannotFire(g);
  g.con.printText("DO YOU WISH TO FIRE A SPREAD:", console::End::None);
  const bool spreadAsked = answersYes(g.con.readText());

  // 0 cancels; anything else outside the compass is asked again.
  Volley v;
  for (;;) {
    g.con.printText("TORPEDO COURSE (1-8.9999):", console::End::None);
    v.course = g.con.readNumber();
    if (v.course == 0) return Entry::CommandPrompt;
    if (v.course >= 1 && v.course < 9) break;
  }

  // A spread needs three torpedoes in the tubes; with fewer, one is fired.
  float spreadAngle = 0;
  if (s.torpedoes >= kSpreadTorpedoes && spreadAsked) {
    for (;;) {
      g.con.printText("SPREAD ANGLE (0.05-0.30):", console::End::None);
      spreadAngle = g.con.readNumber();
      if (spreadAngle == 0) return Entry::CommandInput;
      if (spreadAngle >= kNarrowestSpread && spreadAngle <= kWidestSpread) break;
    }
    v.spreadTorpedo = 1;
  }

  // No enemy fires between the torpedoes of a spread.
  for (;;) {
    const Flight flight = v.spreadTorpedo != 0 ? spreadStep(g, v, spreadAngle) : launchTorpedo(g, v);
    if (flight == Flight::Victory) return Entry::Victory;
    if (v.spreadTorpedo == 0) break;
    v.spreadTorpedo += 1;
    if (v.spreadTorpedo <= kSpreadTorpedoes) continue;
    // The spread is complete: a quadrant it swept clean does not fire back.
    if (!(s.quadZargoths > 0)) return Entry::CommandPrompt;
    break;
  }
  enemyAttack(g);
  if (s.energy <= 0) return Entry::ShipDestroyedFull;
  return Entry::CommandPrompt;
}

}  // namespace engine
