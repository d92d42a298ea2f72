// The navigation subsystem's entries and helpers: warp movement and the
// stages of the travel sequence every move runs, the events of travel, warp
// 12, the impulse engines and the teleporter.
#pragma once
#include "frame/game.h"

namespace engine {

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

}  // namespace engine
