// A running game: the state record, the console, and the small interfaces the
// engine reaches the outside world through (clock, instructions document,
// random bytes for the password's salt, checkpoint for the autosave, the
// outcome of a finished game for the captain's log).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frame/console.h"
#include "frame/entry.h"
#include "frame/game_state.h"

namespace engine {

// The time of day as "HH:MM:SS" (24-hour clock, seconds rounded).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string timeOfDay() = 0;
  // The days from 1970-01-01 to today's date in UTC, modulo 65536: the seed
  // of the galaxy of the day, the same for every player.
  virtual std::uint16_t dayNumber() = 0;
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

// Told each time the game is about to print "COMMAND:", the state a saved
// game resumes from, so a front end can save the game there; and, while the
// game runs, before each wait for a key the player has not typed yet (keys
// typed ahead are played first), when a slow save costs the player nothing.
class CheckpointSink : public console::WaitListener {
 public:
  virtual void checkpoint(const struct Game& game) = 0;
  // A game has ended (before the play-again question): its save is void.
  virtual void gameEnded() {}
  void beforeWait() override {}
};

// How a finished game ended, with what a record of it needs.
struct Outcome {
  GameEnd ending = GameEnd::None;
  std::optional<float> rating;  // as the game printed it; none when it printed none
  bool shortVersion = false;
  std::optional<std::uint16_t> seed;  // unknown for a game resumed from an older save
  bool daily = false;
  float stardatesUsed = 0;  // the stardate less the starting one, as the ratings take it
  float stardatesAllowed = 0;
  float zargothsStart = 0, zargothsLeft = 0;
  std::optional<common::Digest> instructionsRead;
};

// Told once each game has ended, before the play-again question, so a front
// end can keep a record of it.
class OutcomeSink {
 public:
  virtual ~OutcomeSink() = default;
  virtual void gameFinished(const struct Game& game, const Outcome& outcome) = 0;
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
  OutcomeSink* outcomes = nullptr;
  std::optional<std::uint16_t> seedOverride;  // --seed or DARKZONE_SEED
  bool dailySeed = false;                     // --daily: every game seeded from the date
};

}  // namespace engine
