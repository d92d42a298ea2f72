// A running game: the state record, the console, and the small interfaces the
// engine reaches the outside world through (clock, instructions document,
// random bytes for the password's salt, checkpoint for the autosave). Also the names of every entry of the game and
// the loop that runs them: an entry never calls another entry, it returns the
// next one, so the call depth stays constant however long a game lasts.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frame/console.h"
#include "frame/game_state.h"

namespace engine {

// The time of day as "HH:MM:SS" (24-hour clock, seconds rounded).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string timeOfDay() = 0;
};

// Random bytes from the operating system, for the salt of the password's
// hash. Never the game's generator: its draws belong to the game.
class RandomBytes {
 public:
  virtual ~RandomBytes() = default;
  // `n` fresh bytes; fewer, or none, only when the system has none to give.
  virtual std::string draw(std::size_t n) = 0;
};

// The instructions document, read line by line.
class DocumentReader {
 public:
  virtual ~DocumentReader() = default;
  // The next line without its line end; false at the end or on a read error.
  virtual bool readLine(std::string& line) = 0;
};

class DocumentSource {
 public:
  virtual ~DocumentSource() = default;
  // nullptr when the document cannot be opened.
  virtual std::unique_ptr<DocumentReader> open() = 0;
};

// Told each time the game is about to print "COMMAND:", so a front end can
// save the game there.
class CheckpointSink {
 public:
  virtual ~CheckpointSink() = default;
  virtual void checkpoint(const struct Game& game) = 0;
  // A game has ended (before the play-again question): its save is void.
  virtual void gameEnded() {}
};

struct Game {
  Game(console::Console& c, Clock& k, DocumentSource& d, RandomBytes& r)
      : con(c), clock(k), docs(d), saltSource(r) {}
  GameState s;
  console::Console& con;
  Clock& clock;
  DocumentSource& docs;
  RandomBytes& saltSource;
  CheckpointSink* checkpoints = nullptr;
  std::optional<std::uint16_t> seedOverride;  // DARKZONE_SEED
};

enum class Entry {
  // frame
  StartUp, PlayAgain, Exit,
  // galaxy
  GenerateGalaxy, ShowOrders, ShowInstructions, EnterQuadrant, EnterAtRandomSector,
  // bridge
  CommandPrompt, CommandInput, InvalidCommand, ShortRangeScan, ShowSectorGrid,
  LongRangeScan, ShowPosition, ShowKnownGalaxyMap, ShowCommandMenu, ShowTrueGalaxy,
  DamageReport, DamageTable, AttemptRepairs,
  // navigation
  WarpMove, SupernovaCheck, EngageEngines, TravelEvents, MoveShip, Warp12,
  ImpulseEngines, Teleport,
  // combat
  FirePhasers, RaiseShields, LowerShields, FireTorpedoes, DeathRay, RammingCollision,
  // endings
  ShipDestroyedFull, ShipDestroyedStardate, ShipDestroyedBare, EntropyDeath,
  SelfDestruct, AbandonShip, Victory, GameOver, EndOfGame,
};

// Run one entry and return the next.
Entry run(Entry e, Game& g);
// Run entries from `first` until the game exits or the keyboard is gone.
void runGame(Game& g, Entry first = Entry::StartUp);

// --- Entries, by subsystem ------------------------------------------------
// frame/startup.cpp
Entry startUp(Game& g);
Entry playAgain(Game& g);
// galaxy/generation.cpp
Entry generateGalaxy(Game& g);
// galaxy/orders.cpp
Entry showOrders(Game& g);
Entry showInstructions(Game& g);
// galaxy/quadrant.cpp
Entry enterQuadrant(Game& g);
Entry enterAtRandomSector(Game& g);
// bridge/command_loop.cpp
Entry commandPrompt(Game& g);
Entry commandInput(Game& g);
Entry invalidCommand(Game& g);
// bridge/short_range_scan.cpp
Entry shortRangeScan(Game& g);
Entry showSectorGrid(Game& g);
// bridge/scans_and_maps.cpp
Entry longRangeScan(Game& g);
Entry showPosition(Game& g);
Entry showKnownGalaxyMap(Game& g);
Entry showCommandMenu(Game& g);
Entry showTrueGalaxy(Game& g);
// bridge/damage_control.cpp
Entry damageReport(Game& g);
Entry damageTable(Game& g);
Entry attemptRepairs(Game& g);
// navigation/warp.cpp
Entry warpMove(Game& g);
Entry engageEngines(Game& g);
Entry moveShip(Game& g);
// navigation/travel_events.cpp
Entry supernovaCheck(Game& g);
Entry travelEvents(Game& g);
// navigation/warp12_impulse_teleport.cpp
Entry warp12(Game& g);
Entry impulseEngines(Game& g);
Entry teleport(Game& g);
// combat/phasers_shields.cpp
Entry firePhasers(Game& g);
Entry raiseShields(Game& g);
Entry lowerShields(Game& g);
// combat/torpedoes.cpp
Entry fireTorpedoes(Game& g);
// combat/death_ray.cpp
Entry deathRay(Game& g);
Entry rammingCollision(Game& g);
// endings/ship_loss.cpp
enum class LeadIn { Full, Stardate, None };
Entry shipDestroyed(Game& g, LeadIn leadIn);
Entry entropyDeath(Game& g);
Entry selfDestruct(Game& g);
Entry abandonShip(Game& g);
// endings/victory.cpp
Entry victory(Game& g);
Entry gameOver(Game& g);
Entry endOfGame(Game& g);

// --- Helpers that return to their caller ------------------------------------
// bridge/command_loop.cpp: refills a docked ship.
void resupply(GameState& s);
// galaxy/quadrant.cpp
void placeInFreeCell(GameState& s);
void removeCommander(GameState& s);
void clearSectorMap(GameState& s);
void clearEnemyTable(GameState& s);
// galaxy/generation.cpp
void clearKnownGalaxy(GameState& s);
// combat/enemy_attack.cpp: the enemies' return fire.
void enemyAttack(Game& g);
// navigation/warp.cpp: course -> stepRow, stepCol.
void courseVector(GameState& s);
// endings/ship_loss.cpp: carries out a pending capture; returns true when the
// game goes on in a new quadrant, false when no starbase is left (noRescue).
bool captureOrRescue(Game& g);


}  // namespace engine
