// Continuing an unfinished game: `darkzone --resume [prev|N]` picks one and
// checks its save before the terminal is touched, so a missing, damaged or
// busy game costs one clear line on stderr and nothing else; and
// `darkzone --resume list` shows them all.
#pragma once
#include <string>

#include "frame/game.h"
#include "host/arguments.h"
#include "host/result.h"
#include "saves/unfinished_games.h"

namespace app {

// The game chosen to go on: held for this program, its save read and checked.
struct GameToResume {
  GameLock lock;
  std::string path;
  std::string bytes;
};

// `which` is First (the newest not being played elsewhere), Previous (the
// one after it) or Numbered (number `number` of the list). A failure is the
// whole line to show.
Result<GameToResume> findGameToResume(const UnfinishedGames& games, Arguments::Resume which, int number);

// The saved game's state and screen put into `g`; `g` is untouched on failure.
Status restoreGame(const std::string& bytes, engine::Game& g);

// What the list shows of a save.
struct SaveSummary {
  float stardate = 0;
  float enemiesLeft = 0;
};
Result<SaveSummary> checkSave(const std::string& bytes);

// The text `darkzone --resume list` prints: the unfinished games, newest
// first, numbered as --resume N takes them.
std::string unfinishedGamesList(const UnfinishedGames& games);

}  // namespace app
