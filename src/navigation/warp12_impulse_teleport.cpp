// Three risky ways of getting about: warp 12 through the time portal, the
// impulse engines (the way to move when the warp engines are damaged), and the
// teleporter to the first starbase of the galaxy. Each has its own gamble.
#include "navigation/navigation.h"

#include "rules/rules.h"

namespace engine {
namespace {

// Warp 12 opens 9 stardates into the mission (tested as more than 8.99). Its
// time portal sends the ship 9 or 14 stardates back, or 2 forward.
constexpr float kWarp12Closed = 8.99f;
constexpr float kWarp12Opens = 9.0f;
constexpr float kBackNine = 9.0f, kBackFourteen = 14.0f, kForwardTwo = 2.0f;
// The impulse engines run at warp 1 to 5, cost 400 units, and implode on a
// draw from 85 hundredths on.
constexpr float kImpulseSlowest = 1, kImpulseFastest = 5;
constexpr float kImpulseEnergy = 400;
constexpr int kImplosionFrom = 85;
// The teleporter works from 6.99 stardates into the mission on. Its base
// does not answer while the time roll is at most 33 hundredths, and a draw
// of at most 15 hundredths reassembles the ship wrongly.
constexpr float kTeleporterClosed = 6.99f;
constexpr int kBaseSilentUpTo = 33;
constexpr int kMalfunctionUpTo = 15;

void baseContactLost(Game& g) {
  g.con.line("COMMUNICATIONS WITH BASE TEMPORARILY LOST--");
  g.con.line("TELEPORTER, SHE NO WORK.");
  g.con.newLine();
}

}  // namespace

Entry warp12(Game& g) {
  GameState& s = g.s;
  s.timeRoll = random(s);
  if (s.startStardate + kWarp12Closed >= s.stardate) {
    // The supernova stage and the shields' cost of this attempt stand.
    g.con.line("WARP 12 CANNOT BE USED UNTIL STARDATE", s.startStardate + kWarp12Opens);
    return Entry::WarpMove;
  }
  enemyAttack(g);
  if (s.energy <= 0) return Entry::ShipDestroyedFull;
  g.con.line("SPEED APPROACHING WARP 12.");
  g.con.line("ENGINES OPERATING ABOVE DANGER LEVEL.");
  g.con.line("ALL SAFETY DEVICES DISFUNCTIONAL.");
  g.con.line("CRITICAL OVERHEATING--SPONTANEOUS IMPLOSION IMMINENT.");

  const float roll = s.timeRoll;
  if (roll < hundredths(40)) return Entry::EntropyDeath;
  g.con.newLine();
  if (roll < hundredths(55)) {
    g.con.line(" YOU ARE TRAVELING BACK IN TIME.");
    s.stardate = s.stardate - kBackNine;
    // The ship's log shows the day after the one it lands on.
    g.con.line("*** STARDATE =", s.stardate + 1.0f);
  } else if (roll < hundredths(60)) {
    g.con.line("YOU ARE TRAVELLING BACK IN TIME.");
    s.stardate = s.stardate - kBackFourteen;
    g.con.line("*** STARDATE =", s.stardate + 1.0f);
  } else if (roll < hundredths(70)) {
    g.con.line("  YOU ARE TRAVELLING FORWARD IN TIME.");
    s.stardate = s.stardate + kForwardTwo;
    if (s.stardate > s.startStardate + s.missionYears) return Entry::ShipDestroyedFull;
    g.con.line("*** STARDATE =", s.stardate);
  } else {
    g.con.line("NUCLEAR REACTOR CHAIN REACTION QUENCHED.");
    g.con.line("*** TIME PORTAL MISSED ***");
  }
  return Entry::TravelEvents;
}

Entry impulseEngines(Game& g) {
  GameState& s = g.s;
  g.con.newLine();
  g.con.line("IMPULSE ENGINES ON STANDBY.");
  g.con.newLine();
  do {
    g.con.printText("COURSE(1-8.9999):", console::End::None);
    s.course = g.con.readNumber();
    if (s.course < 1) return Entry::CommandInput;
  } while (s.course >= 9);
  g.con.printText("WARP FACTOR(1-5):", console::End::None);
  s.warp = g.con.readNumber();
  if (s.warp < kImpulseSlowest || s.warp > kImpulseFastest) return Entry::CommandInput;

  g.con.line("IMPULSE ENGINES ENGAGED.");
  s.condition = Condition::Moving;
  s.energy -= kImpulseEnergy;
  if (s.energy <= 0) return Entry::ShipDestroyedStardate;
  if (random(s) >= hundredths(kImplosionFrom)) {
    g.con.newLine();
    g.con.line("IMPULSE ENGINES IMPLODE.");
    s.ending = GameEnd::Implosion;
    return Entry::GameOver;
  }
  // From here on the move runs like a warp move of the chosen factor.
  return Entry::SupernovaCheck;
}

Entry teleport(Game& g) {
  GameState& s = g.s;
  if (s.startStardate + kTeleporterClosed >= s.stardate) {
    g.con.line("TELEPORTER NOT AVAILABLE UNTIL STARDATE ", s.startStardate + kTeleporterClosed);
    g.con.line("CURRENT STAR DATE IS ", s.stardate);
    return Entry::CommandInput;
  }
  // No draw here: until timeRoll is drawn again, every attempt gets the same
  // answer from the base.
  if (s.timeRoll <= hundredths(kBaseSilentUpTo)) {
    baseContactLost(g);
    return Entry::CommandInput;
  }
  s.teleportUses += 1;
  if (s.teleportUses > s.teleportLimit) {
    g.con.line("TELEPORTER CAPABILITY PERMANENTLY LOST.");
    return Entry::CommandInput;
  }
  g.con.newLine();
  g.con.line("TELEPORTER ACTIVATED.");

  const std::optional<Position> base = firstStarbaseQuadrant(s);
  if (!base) {
    // The use is spent all the same.
    g.con.newLine();
    baseContactLost(g);
    return Entry::CommandInput;
  }
  s.quadrant = *base;
  if (random(s) <= hundredths(kMalfunctionUpTo)) {
    g.con.line("DISINTEGRATOR/INTEGRATOR MALFUNCTION--");
    g.con.line("STARSHIP MOLECULES REORIENTED AS OSWIN GRAVELLO.");
    g.con.line("YOU ATE THAT ONE!");
    s.ending = GameEnd::TeleporterFault;
    return Entry::GameOver;
  }
  return Entry::EnterAtRandomSector;
}

}  // namespace engine
