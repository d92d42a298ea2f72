// The one record of all game data, in the game's own types: positions, enemy
// records, devices and the ship's states. Every quantity the rules compute
// with is a binary32 float, as the game's arithmetic is single precision
// throughout. Also the small helpers many entries share: random draws, the
// chance draw, distances, the ship's identity, the first starbase and the
// encodings of galaxy values, sector codes and device names.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "common/sha256.h"
#include "frame/random.h"
#include "frame/tables.h"

namespace engine {

// What a sector cell holds.
enum class SectorCode : std::uint8_t {
  Empty,
  Ship,         // the first ship
  Zargoth,      // an ordinary enemy cruiser
  Starbase,
  Star,
  Replacement,  // the replacement ship
  Commander,    // an enemy commander
};

// The enemy table has room for every enemy a crowded quadrant can hold.
inline constexpr int kEnemySlots = 13;

// A place on a map, row first: a quadrant of the galaxy or a sector of a
// quadrant, each from 1 to 8. Game numbers, like every coordinate the rules
// compute with: a move passes through positions that are not whole.
struct Position {
  float row = 0, col = 0;
  bool operator==(const Position&) const = default;
};

// The ship's seven devices, numbered 1 to 7 as the reports list them.
enum class Device : std::uint8_t {
  WarpEngines = 1,
  ShortRangeSensors,
  LongRangeSensors,
  PhaserControl,
  PhotonTubes,
  DamageControl,
  EnergyShields,
};
inline constexpr Device kDevices[] = {Device::WarpEngines,   Device::ShortRangeSensors, Device::LongRangeSensors,
                                      Device::PhaserControl, Device::PhotonTubes,       Device::DamageControl,
                                      Device::EnergyShields};
// How many devices there are, as the game number a draw is scaled by to pick
// one of them (a critical hit, a space storm or a truce).
inline constexpr float kDeviceCount = static_cast<float>(std::size(kDevices));

// The repair state of each device: 0 while it works; below 0 it is out of
// order, by the repair still needed.
class DeviceDamage {
 public:
  float& operator[](Device d) { return values_[static_cast<int>(d)]; }
  float operator[](Device d) const { return values_[static_cast<int>(d)]; }

 private:
  std::array<float, 8> values_{};  // place 0 unused
};

// The short mission or the regular one, chosen before the galaxy is built.
enum class GameVersion : std::uint8_t { Unchosen, Short, Regular };
// The ship's condition as the status panel shows it; Unknown (shown as an
// empty text) until the first short-range scan.
enum class Condition : std::uint8_t { Unknown, Docked, Green, Yellow, Red, Moving, Ridiculous };
// The colour a short-range scan shows its condition in, which the maps and
// the menu go back to afterwards; the values are the console's colours.
// None before the first scan.
enum class ConditionColour : std::uint8_t { None = 0, Docked = 9, Green = 10, Red = 12, Yellow = 14 };
enum class Shields : std::uint8_t { Down, Up };
// After the enemy's offer was taken, or the ship abandoned.
enum class Surrender : std::uint8_t { None, Surrendered, Abandoned };
// A capture asked for by a surrender or an early abandonment is carried out
// at the next command prompt.
enum class Capture : std::uint8_t { None, Pending, CarriedOut };
// How a game ended, set by the entry that ends it.
enum class GameEnd : std::uint8_t {
  None,             // still being played
  Victory,          // the last ZARGOTH destroyed
  ShipDestroyed,    // the ship's energy gone
  TimeUp,           // the mission's time ran out
  Abandoned,        // the ship abandoned late in the mission: no rescue
  Captured,         // surrendered or abandoned with no starbase left to be sent home to
  SelfDestruct,     // the self-destruct with the right password
  Entropy,          // warp 12's implosion, a third crossing of the edge, a stop in a
                    // supernova's quadrant, the death ray's backfire
  Supernova,        // a supernova in the ship's own quadrant
  Implosion,        // the impulse engines imploded
  TeleporterFault,  // the teleporter reassembled the ship as something else
};

// What a ship carries when its stores are full.
struct Supplies {
  float energy, shieldEnergy, torpedoes;
};
// The PATHFINDER's, which a game starts with, and the DERIVA RAVIVO's, which
// the captain is given after a capture. A docked refill restores those of
// the ship in command.
inline constexpr Supplies kPathfinderSupplies{5000, 3000, 13};
inline constexpr Supplies kDerivaRavivoSupplies{2000, 2000, 8};

// A save keeps the short-range scans plus 1 as a game number, which counts
// whole numbers no further than 2^24: the count stops where it does.
inline constexpr std::uint32_t kMostShortRangeScans = (1u << 24) - 1;

// The energy an enemy is placed with on every arrival: an ordinary cruiser's
// (which generation keeps as zargothEnergy) and a commander's.
inline constexpr float kZargothEnergy = 200;
inline constexpr float kCommanderEnergy = 600;

// An enemy of the current quadrant: where it stands and the energy it has
// left. It fires, and is fired upon, only while that energy is above 0.
struct Enemy {
  Position at;
  float energy = 0;
};

// The counts a quadrant value encodes.
struct QuadrantCounts {
  float enemies, starbases, stars;
};

// A quadrant's value, in the galaxy and in the player's chart: enemies x 100
// + starbases x 10 + stars, a game number like any other, or one of two
// marks. 999 is a quadrant the chart has not yet seen (and what the
// long-range scan reads beyond the galaxy's edge); 1000 is the remains of a
// quadrant a supernova destroyed.
class QuadrantValue {
 public:
  constexpr QuadrantValue() = default;
  // The value as the game number it is, which the maps print and a saved
  // game holds.
  constexpr explicit QuadrantValue(float number) : number_(number) {}
  // enemies x 100 + starbases x 10 + stars, each step rounded to binary32.
  static QuadrantValue holding(float enemies, float starbases, float stars) {
    return QuadrantValue(enemies * 100.0f + starbases * 10.0f + stars);
  }
  static constexpr QuadrantValue notYetSeen() { return QuadrantValue(999); }
  static constexpr QuadrantValue supernova() { return QuadrantValue(1000); }

  constexpr float number() const { return number_; }
  // The counts, decoded with the factor 0.010001 (not 0.01). A supernova's
  // remains read as ten enemies and nothing else, so no starbase is ever
  // found there.
  QuadrantCounts counts() const;
  // Above 999: a supernova's remains, or ten enemies or more (nine and a
  // commander). Either way no star there explodes, and no ship may stop there.
  constexpr bool destroyed() const { return number_ > 999; }
  // One enemy (a commander) or one starbase more.
  void addEnemy() { number_ += 100.0f; }
  void addStarbase() { number_ += 10.0f; }

  constexpr bool operator==(const QuadrantValue&) const = default;

 private:
  float number_ = 0;
};

// An 8 x 8 map of the galaxy or of a quadrant, rows and columns 1 to 8 (and
// an unused row and column 0), addressed by a position or by whole numbers.
template <typename T>
class Grid {
 public:
  explicit Grid(const char* name) : name_(name) {}
  T& operator[](Position p) { return cells_[place(name_, p.row, 8)][place(name_, p.col, 8)]; }
  const T& operator[](Position p) const { return cells_[place(name_, p.row, 8)][place(name_, p.col, 8)]; }
  T& at(int row, int col) { return cells_[place(name_, row, 8)][place(name_, col, 8)]; }
  const T& at(int row, int col) const { return cells_[place(name_, row, 8)][place(name_, col, 8)]; }

 private:
  const char* name_;
  std::array<std::array<T, 9>, 9> cells_{};
};

// The one record of a game: all zero for a new game, filled by generation,
// and read and written by every entry. Values that carry from one entry or
// command to a later one say who sets them and who reads them.
struct GameState {
  // Ship and mission.
  GameVersion gameVersion = GameVersion::Unchosen;
  float stardate = 0;
  float startStardate = 0;
  float missionYears = 0;
  float energy = 0;
  float fullEnergy = 0;  // the PATHFINDER's full store, by which the scan judges the condition
  float torpedoes = 0;
  float shieldEnergy = 0;  // the shields' reserve; may fall below 0
  Shields shields = Shields::Down;
  bool replacementShip = false;  // the DERIVA RAVIVO is in command, the PATHFINDER lost
  Position quadrant;             // the ship's quadrant
  Position sector;               // the ship's sector within it
  Condition condition = Condition::Unknown;
  // The colour of the last condition a short-range scan worked out (docked,
  // green, yellow or red): the maps and the menu go back to it. A moving or
  // ridiculous ship keeps the colour of its last scan.
  ConditionColour conditionColour = ConditionColour::None;
  // The number read at the last "COMMAND:" (a save keeps it).
  float command = 0;
  // Set by every arrival in a quadrant (enterQuadrant), cleared by the next
  // "COMMAND:": a short-range scan with no command since the arrival (the
  // first arrival of a game) lets the enemies fire before the grid.
  bool arrived = false;
  // The move under way: set by warpMove, impulseEngines and attemptRepairs,
  // read by the travel sequence's stages.
  float course = 0, warp = 0;
  // The draw of the last move, repair, warp 12 or tractor beam: the
  // teleporter of a later command answers by it until the next one.
  float timeRoll = 0;
  // Meetings with the galaxy's edge from 1; the move that makes the third one
  // ends the game.
  float edgeCount = 0;
  std::string passwordSalt;  // random bytes from the operating system
  std::string passwordHash;  // SHA-256 of salt and password: the password itself is not kept
  // The short-range scans made so far: the first arrival of a game, with none
  // made yet, goes straight to one. Counted up to kMostShortRangeScans.
  std::uint32_t shortRangeScans = 0;
  // Asked for by the surrender offer or an early abandonment, carried out by
  // the next commandPrompt.
  Capture capture = Capture::None;
  bool noRescue = false;  // captured with no starbase left to be sent home to
  // Set by the surrender offer and abandonShip, cleared by a docked refill;
  // once surrendered, the ship may not be abandoned.
  Surrender surrender = Surrender::None;
  float teleportUses = 0, teleportLimit = 0;
  // The last death-ray draw: from 0.05 on, the ray is out of order for good.
  float deathRayRoll = 0;

  // Galaxy and fleet.
  Grid<QuadrantValue> galaxy{"galaxy"};
  Grid<QuadrantValue> knownGalaxy{"chart of the known galaxy"};
  // The quadrants of the enemy commanders; one whose row is 0 has left the
  // list (destroyed, or lost in a supernova).
  Table<Position, 4> commanders{"commander list"};
  float zargothsLeft = 0;
  float zargothsStart = 0;
  float zargothEnergy = 0;
  float starbasesTotal = 0;

  // Current quadrant, rebuilt on every entry.
  Grid<SectorCode> sectorMap{"sector map"};
  // Filled in order of placement, a commander the last placed.
  Table<Enemy, kEnemySlots> enemies{"enemy table"};
  float quadZargoths = 0;
  float quadStarbases = 0;
  float quadStars = 0;

  // Devices.
  DeviceDamage damage;

  // Handed from one entry to the next within a command.
  Position rammedCell;  // set by moveShip when an enemy blocks the move; read by rammingCollision

  Random rng;

  // Where the game came from and how it ended, for the captain's log and its
  // replays: none of it changes what the game does.
  std::optional<std::uint16_t> seed;  // set by seedRandom; unknown in a game resumed from an older save
  bool dailyGame = false;             // seeded from the date; set by seedRandom
  // The instructions document as showInstructions read it (the lines up to
  // its end marker), when the player asked for it.
  std::optional<common::Digest> instructionsRead;
  GameEnd ending = GameEnd::None;  // set by the entry that ends the game
  std::optional<float> rating;     // the rating victory or endOfGame printed
};

// INT: the floor.
inline float intOf(float x) { return std::floor(x); }
// Rounded: nearest whole number, halves away from zero.
inline float rounded(float x) { return std::round(x); }
// Square root, sine and cosine in double, rounded back to binary32, so every
// platform gets the same result.
inline float sqrtOf(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
inline float sinOf(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float cosOf(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

// One draw of the game's generator, uniform in [0, 1).
float random(GameState& s);
// A random row or column: INT(8r) + 1.
float randomCell(GameState& s);
// A draw rounded to hundredths (one draw).
float drawChance(GameState& s);
// The chance threshold k/100, computed in binary32 as the rules state it.
inline float hundredths(int k) { return static_cast<float>(k) / 100.0f; }
// Distance from the ship's sector to the enemy.
float distance(const GameState& s, const Enemy& enemy);
// The first enemy record of all the table's places that stands in `cell`,
// whatever its energy; nullptr when none does.
Enemy* enemyAt(GameState& s, Position cell);
// True when the player's answer starts with Y (either case).
bool answersYes(std::string_view answer);
// True when it starts with N (either case).
bool answersNo(std::string_view answer);
// The name of the ship in command, a blank before and after, and the code
// that marks it on the sector map.
std::string_view shipName(const GameState& s);
SectorCode shipCode(const GameState& s);
// The full stores of the ship in command.
const Supplies& suppliesOf(const GameState& s);
// The condition as the status panel names it.
std::string_view conditionName(Condition c);
// The colour of a condition a short-range scan works out (docked, green,
// yellow or red); None for any other.
ConditionColour colourOf(Condition c);
// What the sector grid shows for a cell holding `code`.
std::string_view glyphOf(SectorCode code);
// The device a drawn number from 1 to 7 names, rounded and checked as a
// table subscript.
Device deviceNumbered(float n);
// The name of a device in reports.
std::string_view deviceName(Device d);
// True while the device's damage keeps it from working.
inline bool outOfOrder(const GameState& s, Device d);
// A box edge: the left corner, `width` double lines, the right corner.
std::string boxEdge(char left, int width, char right);

// The first quadrant, row by row, whose galaxy value holds a starbase (a
// quadrant destroyed by a supernova decodes without one); none when no
// starbase is left.
std::optional<Position> firstStarbaseQuadrant(const GameState& s);
// The current quadrant's counts written back to its galaxy value.
void rewriteGalaxyValue(GameState& s);

inline bool outOfOrder(const GameState& s, Device d) { return s.damage[d] < 0; }

}  // namespace engine
