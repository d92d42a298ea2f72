// The endings subsystem's entries and helpers: every way of losing the ship,
// the capture and the replacement ship, self-destruct and abandoning ship,
// victory, and the closing summary with its rating.
#pragma once
#include "frame/game.h"

namespace engine {

// endings/ship_loss.cpp
// What the ship-lost report prints before its common text.
enum class LeadIn { Full, Stardate, None };
Entry shipDestroyed(Game& g, LeadIn leadIn);
Entry entropyDeath(Game& g);
Entry selfDestruct(Game& g);
Entry abandonShip(Game& g);
// Carries out a pending capture: the game goes on in a new quadrant, or, with
// no starbase left (noRescue), it is over.
Entry captureOrRescue(Game& g);

// endings/victory.cpp
Entry victory(Game& g);
Entry gameOver(Game& g);
Entry endOfGame(Game& g);
// How the game ended, once it has.
Outcome outcomeOf(const GameState& s);

}  // namespace engine
