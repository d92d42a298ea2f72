// Galaxy generation: the version choice, the starting values, the 64
// quadrants with their enemies, starbases and stars, the guaranteed starbase,
// the player's password and the enemy commanders. Every draw is taken in a
// fixed order, so one seed always builds the same galaxy.
#include "galaxy/galaxy.h"

#include "rules/rules.h"

namespace engine {
namespace {

// The mission starts on a whole hundred from 2000 to 6900 and lasts 25 to 35
// stardates, the short one 10 to 20.
constexpr float kStartHundreds = 50.0f, kEarliestStartHundred = 20.0f;
constexpr float kMissionYearsSpread = 11.0f;
constexpr float kRegularMissionLeast = 25.0f, kShortMissionLeast = 10.0f;
// Each quadrant's enemies are looked up from a roll in [0, 64); a regular
// galaxy has a starbase where a draw is above 0.97; every quadrant has 1 to
// 8 stars.
constexpr float kQuadrantRoll = 64.0f;
constexpr float kStarbaseAbove = 0.97f;
constexpr float kMostStars = 8.0f;
// One to four commanders; the teleporter is allowed 0 to 4 uses.
constexpr float kMostCommanders = 4.0f;
constexpr float kTeleportLimits = 5.0f;

// Enemies in a new quadrant, looked up from a roll in [0, 64): the first
// threshold the roll is below gives the count. The thresholds are binary32
// values, compared as such.
struct EnemyStep {
  float below;
  float enemies;
};
constexpr EnemyStep kShortVersionEnemies[] = {
    {0.78f, 4}, {2.0f, 3}, {5.28f, 2}, {9.28f, 1}};
constexpr EnemyStep kRegularVersionEnemies[] = {
    {0.09999999f, 9}, {0.25f, 8}, {0.5f, 7}, {1.0f, 6},    {1.5f, 5},
    {3.0f, 4},        {6.28f, 3}, {9.0f, 2}, {14.28f, 1}};

template <std::size_t N>
float enemiesFor(float roll, const EnemyStep (&table)[N]) {
  for (const EnemyStep& step : table)
    if (roll < step.below) return step.enemies;
  return 0;
}

// Short (1) or regular (2); anything else asks again from the first line.
GameVersion askVersion(Game& g) {
  for (;;) {
    g.con.printText("                          TO PLAY SHORT VERSION,    ENTER 1 ");
    g.con.printText("                          TO PLAY REGULAR VERSION,  ENTER 2", console::End::None);
    const float version = g.con.readNumber();
    if (version == 1.0f) return GameVersion::Short;
    if (version == 2.0f) return GameVersion::Regular;
    g.con.newLine();
  }
}

void fillQuadrants(GameState& s) {
  const bool shortVersion = s.gameVersion == GameVersion::Short;
  for (int row = 1; row <= 8; ++row) {
    for (int col = 1; col <= 8; ++col) {
      const float roll = kQuadrantRoll * random(s);
      // The short mission's length is drawn afresh for every quadrant; the
      // last draw stands.
      if (shortVersion) s.missionYears = intOf(kMissionYearsSpread * random(s)) + kShortMissionLeast;
      s.quadZargoths = enemiesForRoll(roll, s.gameVersion);
      s.zargothsLeft = s.zargothsLeft + s.quadZargoths;
      s.quadStarbases = 0;
      if (!shortVersion && random(s) > kStarbaseAbove) s.quadStarbases = 1;
      s.starbasesTotal = s.starbasesTotal + s.quadStarbases;
      s.quadStars = intOf(kMostStars * random(s)) + 1.0f;
      s.galaxy.at(row, col) = QuadrantValue::holding(s.quadZargoths, s.quadStarbases, s.quadStars);
    }
  }
}

}  // namespace

float enemiesForRoll(float roll, GameVersion version) {
  return version == GameVersion::Short ? enemiesFor(roll, kShortVersionEnemies)
                             : enemiesFor(roll, kRegularVersionEnemies);
}

void clearKnownGalaxy(GameState& s) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) s.knownGalaxy.at(r, c) = QuadrantValue::notYetSeen();
}

Entry generateGalaxy(Game& g) {
  GameState& s = g.s;
  s.gameVersion = askVersion(g);

  g.con.locate(17, 27);
  g.con.setColor(26, 0);
  g.con.printText("Building the Galaxy........");
  g.con.setColor(9, 0);

  s.fullEnergy = kPathfinderSupplies.energy;
  s.energy = s.fullEnergy;
  s.torpedoes = kPathfinderSupplies.torpedoes;
  s.zargothEnergy = kZargothEnergy;

  s.quadrant.row = randomCell(s);
  s.quadrant.col = randomCell(s);
  s.edgeCount = 1;
  s.startStardate = (intOf(kStartHundreds * random(s)) + kEarliestStartHundred) * 100.0f;
  s.stardate = s.startStardate;
  s.missionYears = intOf(kMissionYearsSpread * random(s)) + kRegularMissionLeast;
  s.damage = DeviceDamage{};
  s.sector.row = randomCell(s);
  s.sector.col = randomCell(s);
  s.starbasesTotal = 0;
  s.deathRayRoll = 0;
  s.zargothsLeft = 0;
  s.shields = Shields::Down;
  s.shieldEnergy = kPathfinderSupplies.shieldEnergy;

  fillQuadrants(s);

  s.zargothsStart = s.zargothsLeft;
  // Every galaxy has a starbase: the short version always gets exactly this
  // one, the regular version only when none of its own draws gave one.
  if (s.starbasesTotal <= 0) {
    const float row = randomCell(s);
    const float col = randomCell(s);
    s.galaxy[Position{row, col}].addStarbase();
    s.starbasesTotal = 1;
  }

  // No short-range scan yet: the first arrival goes straight to one.
  s.shortRangeScans = 0;
  // The password question covers the building message. The password is the
  // player's secret: it echoes as stars, and only its salted hash is kept for
  // the self-destruct to check against.
  g.con.newLine();
  g.con.locate(17, 1);
  g.con.printText("                          PLEASE ENTER YOUR SECRET PASSWORD:", console::End::None);
  std::string password = g.con.readText("", true);
  keepPasswordHash(s, password, g.saltSource);
  g.con.newLine();
  s.replacementShip = false;
  s.capture = Capture::None;
  s.noRescue = false;
  s.surrender = Surrender::None;

  // One to four commanders, each one more enemy in its quadrant; two may
  // share a quadrant.
  const float commanderCount = intOf(kMostCommanders * random(s)) + 1.0f;
  for (int i = 1; i <= static_cast<int>(commanderCount); ++i) {
    const float row = randomCell(s);
    const float col = randomCell(s);
    s.commanders[i] = Position{row, col};
    s.galaxy[Position{row, col}].addEnemy();
    s.zargothsLeft = s.zargothsLeft + 1.0f;
    s.zargothsStart = s.zargothsLeft;
  }

  s.teleportUses = 0;
  s.teleportLimit = intOf(kTeleportLimits * random(s));
  return Entry::ShowOrders;
}

}  // namespace engine
