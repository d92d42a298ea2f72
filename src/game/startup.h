// Start-up and shutdown: their two entries, and the routines they share (the
// title, the function keys, Caps Lock and the seed), each of which returns to
// its caller.
#pragma once
#include <cstdint>
#include <string_view>

#include "frame/console.h"
#include "frame/game.h"

namespace engine {

Entry startUp(Game& g);
Entry playAgain(Game& g);

// The 40-column title, then the wait for the space bar.
void titleScreen(Game& g);
// The seed the clock gives at the time of day "HH:MM:SS": the seconds and
// the minutes characters, each pair read as a 16-bit little-endian value,
// added together.
std::uint16_t clockSeed(std::string_view timeOfDay);
// Seed the generator from the date for a daily game, from the seed setting
// (--seed, DARKZONE_SEED) when there is one, otherwise from the clock.
void seedRandom(Game& g);
// F7-F10 type the scan, long-range scan, chart and menu commands; no key line.
void setGameKeys(console::Console& con);
// The standard key texts and the key line, as the game found them.
void restoreStandardKeys(console::Console& con);
void capsLockOn(console::Console& con);

}  // namespace engine
