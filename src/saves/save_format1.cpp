// Reading the saves of the first release (format 1), whose body is the game
// state as that release kept it (every value a game number or a text,
// working values and constant tables included) followed by the console. The
// values today's state keeps are read straight into it; the ones it now keeps
// in another shape (the shields, condition, ship and the states, kept as
// numbers and texts, some of them twice) are read aside, checked against each
// other and turned into today's.
#include "saves/save_format1.h"

#include "saves/save_codec.h"
#include "saves/save_fields.h"

namespace app::save {
namespace {

using engine::GameState;

constexpr Check kCode{0, 6, true};  // a sector code

// The values format 1 keeps in a shape of its own.
struct OldShape {
  float shieldsUp = 0;
  std::string shieldState;
  float replacementShip = 0;
  std::string shipName;
  float shipCode = 0;
  std::string condition;
  float conditionColour = 0, capture = 0, noRescue = 0, surrender = 0;
};

void skipNumbers(Reader& r, int n) {
  float unused = 0;
  for (int k = 0; k < n; ++k) r.num(unused);
}

void skipTexts(Reader& r, int n, std::size_t max) {
  std::string unused;
  for (int k = 0; k < n; ++k) r.text(unused, max);
}

// Every place of a 9 x 9 map, row and column 0 included.
template <typename Each>
void wholeMap(Each each) {
  for (int r = 0; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) each(r, c);
}

void read(Reader& r, GameState& s, OldShape& old) {
  gameVersion(r, s.gameVersion);
  r.num(s.stardate);
  r.num(s.startStardate);
  r.num(s.missionYears);
  r.num(s.energy);
  r.num(s.fullEnergy);
  r.num(s.torpedoes);
  skipNumbers(r, 1);  // the full torpedo load, read nowhere
  r.num(s.shieldEnergy);
  r.num(old.shieldsUp, Check{0, 200, true});
  r.text(old.shieldState, 8);
  r.num(old.replacementShip, Check{0, 1, true});
  r.text(old.shipName, 32);
  r.num(old.shipCode, kCode);
  position(r, s.quadrant, kPosition);
  position(r, s.sector, kPosition);
  r.text(old.condition, 16);
  r.num(old.conditionColour, Check{0, 15, true});
  commandOrArrival(r, s);
  r.num(s.course);
  r.num(s.warp);
  r.num(s.timeRoll, kDraw);
  r.num(s.edgeCount);
  r.text(s.passwordSalt, 64);
  r.text(s.passwordHash, 64);
  shortRangeScans(r, s.shortRangeScans);
  r.num(old.capture, Check{0, 2, true});
  r.num(old.noRescue, Check{0, 1, true});
  r.num(old.surrender, Check{0, 5, true});
  r.num(s.teleportUses);
  r.num(s.teleportLimit);
  skipNumbers(r, 1);  // the torpedo spread under way: none at a prompt
  r.num(s.deathRayRoll, kDraw);
  wholeMap([&](int row, int col) { quadrantValue(r, s.galaxy.at(row, col)); });
  wholeMap([&](int row, int col) { quadrantValue(r, s.knownGalaxy.at(row, col)); });
  skipNumbers(r, 3);  // the list's unused place 0
  for (engine::Position& commander : s.commanders) {
    skipNumbers(r, 1);
    position(r, commander, kCell);
  }
  r.num(s.zargothsLeft);
  r.num(s.zargothsStart);
  r.num(s.zargothEnergy);
  r.num(s.starbasesTotal);
  wholeMap([&](int row, int col) {
    float code = 0;
    r.num(code, kCode);
    s.sectorMap.at(row, col) = static_cast<engine::SectorCode>(static_cast<int>(code));
  });
  skipNumbers(r, 4);  // the table's unused place 0
  for (engine::Enemy& enemy : s.enemies) {
    skipNumbers(r, 1);
    position(r, enemy.at, kCell);
    r.num(enemy.energy);
  }
  r.num(s.quadZargoths, Check{0, engine::kEnemySlots, true});
  r.num(s.quadStarbases, Check{0, 9, true});
  r.num(s.quadStars, Check{0, 9, true});
  skipNumbers(r, 1);  // the damage table's unused place 0
  for (engine::Device d : engine::kDevices) r.num(s.damage[d]);
  skipNumbers(r, 1);  // ... and its unused place 8
  // The device names, glyphs and menu texts, which the game now holds as
  // constants, then the working values, which carry nothing past a prompt.
  skipTexts(r, 8, 32);
  skipTexts(r, 7, 1);
  skipTexts(r, 23 + 2, 40);
  skipNumbers(r, 9);
  skipTexts(r, 1, 64 * 1024);
  skipTexts(r, 1, 255);
  skipNumbers(r, 9);
  r.u64(s.rng.state);
  r.u64(s.rng.inc);
}

// The condition a format-1 save names, or -1.
int conditionNamed(const std::string& text) {
  for (int k = 0; k <= static_cast<int>(engine::Condition::Ridiculous); ++k)
    if (text == engine::conditionName(static_cast<engine::Condition>(k))) return k;
  return -1;
}

// Today's shape of the values format 1 kept in its own; false when they
// contradict each other.
bool convert(const OldShape& old, GameState& s) {
  const int condition = conditionNamed(old.condition);
  const int shields = old.shieldState == "DOWN" ? 0 : old.shieldState == "UP" ? 1 : -1;
  const int surrender = old.surrender == 0 ? 0 : old.surrender == 1 ? 1 : old.surrender == 5 ? 2 : -1;
  s.replacementShip = old.replacementShip == 1;
  // Each value the old state kept twice must agree with its copy.
  if (condition < 0 || shields < 0 || surrender < 0 || old.shieldsUp != (shields == 1 ? 200.0f : 0.0f) ||
      old.shipName != engine::shipName(s) || old.shipCode != static_cast<float>(engine::shipCode(s)))
    return false;
  s.shields = static_cast<engine::Shields>(shields);
  s.condition = static_cast<engine::Condition>(condition);
  s.conditionColour = static_cast<engine::ConditionColour>(static_cast<int>(old.conditionColour));
  s.capture = static_cast<engine::Capture>(static_cast<int>(old.capture));
  s.noRescue = old.noRescue == 1;
  s.surrender = static_cast<engine::Surrender>(surrender);
  return true;
}

}  // namespace

Result<SaveContents> decodeFormat1(std::string_view body) {
  OldShape old;
  SaveContents out;
  Reader r(body);
  read(r, out.state, old);
  transferConsole(r, out.console);
  if (r.ok() && !r.atEnd()) r.fail("the file is too long");
  if (!r.ok()) return fail(r.error);
  if (!convert(old, out.state)) return fail("a value out of range");
  // The first release kept no keys: the game goes on without a replay.
  out.keys.restore({}, false);
  return out;
}

}  // namespace app::save
