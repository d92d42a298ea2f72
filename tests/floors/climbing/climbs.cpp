// A subsystem's file that reaches the game's room above it by a path that
// climbs out of its own folder: the floors' check of includes refuses it.
#include "combat/combat.h"

#include "../game/run.h"
