// Where things go in the current quadrant and the galaxy: the free-cell search
// used for every object but the ship, and the commander list's removal.
#include "rules/rules.h"

namespace engine {

// A random cell, then onwards row first (wrapping from 8-8 to 1-1) to the
// first empty one.
Position placeInFreeCell(GameState& s) {
  Position p;
  p.row = randomCell(s);
  p.col = randomCell(s);
  for (int tries = 0; tries < 64; ++tries) {
    if (s.sectorMap[p] == SectorCode::Empty) return p;
    if (p.row < 8) {
      p.row += 1;
    } else {
      p.row = 1;
      p.col += 1;
      if (p.col > 8) p.col = 1;
    }
  }
  return p;
}

void removeCommander(GameState& s, Position quadrant) {
  for (int i = 1; i <= 4; ++i) {
    if (s.commanders[i] == quadrant) {
      s.commanders[i].row = 0;
      return;
    }
  }
}

}  // namespace engine
