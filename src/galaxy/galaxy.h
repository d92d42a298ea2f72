// The galaxy subsystem's entries and helpers: a new galaxy with its starting
// values and the player's password, the orders and the instructions shown
// before play, and the current quadrant built afresh on every arrival.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/sha256.h"

#include "frame/game.h"

namespace engine {

// galaxy/generation.cpp
Entry generateGalaxy(Game& g);
// Every quadrant of the player's chart marked as never scanned.
void clearKnownGalaxy(GameState& s);
// Enemies in a new quadrant for a roll in [0, 64).
float enemiesForRoll(float roll, GameVersion version);

// galaxy/orders.cpp
Entry showOrders(Game& g);
Entry showInstructions(Game& g);
// The instructions document as the game shows it: its lines up to the end
// marker, digested as they are read, so a replay can tell whether a document
// shows what the one a game read showed. A missing document reads as an
// empty one.
class InstructionLines {
 public:
  explicit InstructionLines(DocumentSource& docs) : doc_(docs.open()) {}
  // The next line; false at the end marker or the end of the document.
  bool next(std::string& line);
  // The digest of the lines read so far.
  common::Digest digest() const {
    common::Sha256 copy = sum_;
    return copy.finish();
  }

 private:
  std::unique_ptr<DocumentReader> doc_;
  common::Sha256 sum_;
};
// The digest of the whole of what showInstructions would show.
common::Digest instructionsDigest(DocumentSource& docs);

// galaxy/quadrant.cpp
Entry enterQuadrant(Game& g);
Entry enterAtRandomSector(Game& g);
void clearSectorMap(GameState& s);
void clearEnemyTable(GameState& s);

}  // namespace engine
