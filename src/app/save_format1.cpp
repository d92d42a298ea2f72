// Reading the saves of the first release (format 1), whose body is the game
// state as that release kept it (every value a game number or a text,
// working values and constant tables included) followed by the console. It is
// read into that old shape, then turned into today's state; values a save at
// a prompt cannot hold are refused.
#include "app/save_format1.h"


#include "app/save_codec.h"
#include "app/save_fields.h"

namespace app::save {
namespace {

constexpr Check kCode{0, 6, true};  // a sector code

// The state as format 1 holds it, less what today's game does not keep.
struct Format1 {
  float gameVersion = 0, stardate = 0, startStardate = 0, missionYears = 0;
  float energy = 0, fullEnergy = 0, torpedoes = 0, fullTorpedoes = 0, shieldEnergy = 0;
  float shieldsUp = 0;
  std::string shieldState;
  float replacementShip = 0;
  std::string shipName;
  float shipGlyphCode = 0;
  float quadRow = 0, quadCol = 0, sectorRow = 0, sectorCol = 0;
  std::string condition;
  float conditionColor = 0, command = 0, course = 0, warp = 0, timeRoll = 0, edgeCount = 0;
  std::string passwordSalt, passwordHash;
  float srsCount = 0, captureState = 0, noRescue = 0, surrenderState = 0;
  float teleportUses = 0, teleportLimit = 0, spreadCount = 0, deathRayRoll = 0;
  float galaxy[9][9] = {}, knownGalaxy[9][9] = {}, commanderQuad[5][3] = {};
  float zargothsLeft = 0, zargothsStart = 0, zargothEnergy = 0, starbasesTotal = 0;
  float sector[9][9] = {}, zargoth[engine::kEnemySlots + 1][4] = {};
  float quadZargoths = 0, quadStarbases = 0, quadStars = 0;
  float damage[9] = {};
  std::uint64_t rngState = 0, rngInc = 0;
};

void skipNumbers(Reader& r, int n) {
  float unused = 0;
  for (int k = 0; k < n; ++k) r.num(unused);
}

void skipTexts(Reader& r, int n, std::size_t max) {
  std::string unused;
  for (int k = 0; k < n; ++k) r.text(unused, max);
}

template <std::size_t Rows, std::size_t Cols>
void numbers(Reader& r, float (&table)[Rows][Cols], Check c) {
  for (auto& row : table)
    for (float& v : row) r.num(v, c);
}

void read(Reader& r, Format1& s) {
  r.num(s.gameVersion, Check{1, 2, true});
  r.num(s.stardate);
  r.num(s.startStardate);
  r.num(s.missionYears);
  r.num(s.energy);
  r.num(s.fullEnergy);
  r.num(s.torpedoes);
  r.num(s.fullTorpedoes);
  r.num(s.shieldEnergy);
  r.num(s.shieldsUp, Check{0, 200, true});
  r.text(s.shieldState, 8);
  r.num(s.replacementShip, Check{0, 1, true});
  r.text(s.shipName, 32);
  r.num(s.shipGlyphCode, kCode);
  r.num(s.quadRow, kPosition);
  r.num(s.quadCol, kPosition);
  r.num(s.sectorRow, kPosition);
  r.num(s.sectorCol, kPosition);
  r.text(s.condition, 16);
  r.num(s.conditionColor, Check{0, 15, true});
  r.num(s.command);
  r.num(s.course);
  r.num(s.warp);
  r.num(s.timeRoll, Check{0, 1, false});
  r.num(s.edgeCount);
  r.text(s.passwordSalt, 64);
  r.text(s.passwordHash, 64);
  r.num(s.srsCount);
  r.num(s.captureState, Check{0, 2, true});
  r.num(s.noRescue, Check{0, 1, true});
  r.num(s.surrenderState, Check{0, 5, true});
  r.num(s.teleportUses);
  r.num(s.teleportLimit);
  r.num(s.spreadCount, Check{0, 4, true});
  r.num(s.deathRayRoll, Check{0, 1, false});
  numbers(r, s.galaxy, kQuadrant);
  numbers(r, s.knownGalaxy, kQuadrant);
  numbers(r, s.commanderQuad, kCell);
  r.num(s.zargothsLeft);
  r.num(s.zargothsStart);
  r.num(s.zargothEnergy);
  r.num(s.starbasesTotal);
  numbers(r, s.sector, kCode);
  for (auto& record : s.zargoth) {
    r.num(record[0], kCell);
    r.num(record[1], kCell);
    r.num(record[2], kCell);
    r.num(record[3]);
  }
  r.num(s.quadZargoths, Check{0, engine::kEnemySlots, true});
  r.num(s.quadStarbases, Check{0, 9, true});
  r.num(s.quadStars, Check{0, 9, true});
  for (float& d : s.damage) r.num(d);
  // The device names, glyphs and menu texts, which the game now holds as
  // constants, then the working values, which carry nothing past a prompt.
  skipTexts(r, 8, 32);
  skipTexts(r, 7, 1);
  skipTexts(r, 23 + 2, 40);
  skipNumbers(r, 9);
  skipTexts(r, 1, 64 * 1024);
  skipTexts(r, 1, 255);
  skipNumbers(r, 9);
  r.u64(s.rngState);
  r.u64(s.rngInc);
}

// The place of `text` in `names`, or -1.
template <std::size_t N>
int indexOf(const std::string& text, const char* const (&names)[N]) {
  for (std::size_t k = 0; k < N; ++k)
    if (text == names[k]) return static_cast<int>(k);
  return -1;
}

// Today's state from the old one; false when the old one holds values that
// contradict each other or that no game can hold.
bool convert(const Format1& f, engine::GameState& s) {
  static const char* const kConditions[] = {"", "DOCKED", "GREEN", "YELLOW", "RED", "MOVING", "RIDICULOUS"};
  static const char* const kShieldStates[] = {"DOWN", "UP"};
  const int condition = indexOf(f.condition, kConditions);
  const int shields = indexOf(f.shieldState, kShieldStates);
  const int surrender = f.surrenderState == 0   ? 0
                        : f.surrenderState == 1 ? 1
                        : f.surrenderState == 5 ? 2
                                                : -1;
  // Each pair the old state kept twice must agree.
  const bool replacement = f.replacementShip == 1;
  if (condition < 0 || shields < 0 || surrender < 0 || f.shieldsUp != (shields == 1 ? 200.0f : 0.0f) ||
      f.shipName != (replacement ? " DERIVA RAVIVO " : " PATHFINDER ") ||
      f.shipGlyphCode != (replacement ? 5.0f : 1.0f))
    return false;
  s.gameVersion = f.gameVersion;
  s.stardate = f.stardate;
  s.startStardate = f.startStardate;
  s.missionYears = f.missionYears;
  s.energy = f.energy;
  s.fullEnergy = f.fullEnergy;
  s.torpedoes = f.torpedoes;
  s.shieldEnergy = f.shieldEnergy;
  s.shields = static_cast<engine::Shields>(shields);
  s.replacementShip = replacement;
  s.quadrant = {f.quadRow, f.quadCol};
  s.sector = {f.sectorRow, f.sectorCol};
  s.condition = static_cast<engine::Condition>(condition);
  s.conditionColour = static_cast<int>(f.conditionColor);
  s.command = f.command;
  s.course = f.course;
  s.warp = f.warp;
  s.timeRoll = f.timeRoll;
  s.edgeCount = f.edgeCount;
  s.passwordSalt = f.passwordSalt;
  s.passwordHash = f.passwordHash;
  s.srsCount = f.srsCount;
  s.capture = static_cast<engine::Capture>(static_cast<int>(f.captureState));
  s.noRescue = f.noRescue == 1;
  s.surrender = static_cast<engine::Surrender>(surrender);
  s.teleportUses = f.teleportUses;
  s.teleportLimit = f.teleportLimit;
  s.deathRayRoll = f.deathRayRoll;
  for (int r = 0; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) {
      s.galaxy.at(r, c) = f.galaxy[r][c];
      s.knownGalaxy.at(r, c) = f.knownGalaxy[r][c];
      s.sectorMap.at(r, c) = static_cast<engine::SectorCode>(static_cast<int>(f.sector[r][c]));
    }
  for (int i = 1; i <= 4; ++i) s.commanders[i] = {f.commanderQuad[i][1], f.commanderQuad[i][2]};
  s.zargothsLeft = f.zargothsLeft;
  s.zargothsStart = f.zargothsStart;
  s.zargothEnergy = f.zargothEnergy;
  s.starbasesTotal = f.starbasesTotal;
  for (int i = 1; i <= engine::kEnemySlots; ++i)
    s.enemies[i] = {{f.zargoth[i][1], f.zargoth[i][2]}, f.zargoth[i][3]};
  s.quadZargoths = f.quadZargoths;
  s.quadStarbases = f.quadStarbases;
  s.quadStars = f.quadStars;
  for (engine::Device d : engine::kDevices) s.damage[d] = f.damage[static_cast<int>(d)];
  s.rng.state = f.rngState;
  s.rng.inc = f.rngInc;
  return true;
}

}  // namespace

Result<SaveContents> decodeFormat1(std::string_view body) {
  Format1 old;
  SaveContents out;
  Reader r(body);
  read(r, old);
  transferConsole(r, out.console);
  if (r.ok() && !r.atEnd()) r.fail("the file is too long");
  if (!r.ok()) return fail(r.error);
  if (!convert(old, out.state)) return fail("a value out of range");
  // The first release kept no keys: the game goes on without a replay.
  out.keys.restore({}, false);
  return out;
}

}  // namespace app::save
