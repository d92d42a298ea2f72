// Finding and checking the saved game `darkzone --resume [prev]` continues,
// before the terminal is touched, so a missing or damaged file costs one clear
// line on stderr and nothing else.
#pragma once
#include <optional>
#include <string>

namespace app {

struct SavedGame {
  std::string path;   // the file it came from
  std::string bytes;  // its checked contents
};

// The save in `dir` ("autosave", or "autosave.prev" when `previous`), read and
// checked; nullopt with a one-line `error` naming the file otherwise.
std::optional<SavedGame> loadSavedGame(const std::string& dir, bool previous, std::string& error);

}  // namespace app
