// The game as a whole: the table from entry names to the functions of the
// subsystems that carry them out, and the loop that runs them. This room
// stands above every subsystem; it is the one place that knows them all.
#pragma once
#include "frame/game.h"

namespace engine {

// Run one entry and return the next.
Entry run(Entry e, Game& g);
// Run entries from `first` until the game exits, the keyboard is gone, or
// the next entry would be `until`.
void runGame(Game& g, Entry first = Entry::StartUp, Entry until = Entry::Exit);

}  // namespace engine
