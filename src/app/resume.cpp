// Reading and checking a saved game before play resumes.
#include "app/resume.h"

#include "app/autosave.h"
#include "app/save_game.h"

namespace app {
std::optional<SavedGame> loadSavedGame(const std::string& dir, bool previous, std::string& error) {
  SavedGame saved;
  saved.path = dir + (previous ? "/autosave.prev" : "/autosave");
  std::string why;
  std::optional<std::string> bytes = readFile(saved.path, why);
  if (!bytes) {
    error = "cannot resume from " + saved.path + ": " + why;
    return std::nullopt;
  }
  // Check it now; the game is restored from it only once the terminal is
  // ready.
  const Result<SaveContents> contents = decodeSave(*bytes);
  if (!contents) {
    error = "cannot resume from " + saved.path + ": " + contents.error();
    return std::nullopt;
  }
  saved.bytes = std::move(*bytes);
  return saved;
}

}  // namespace app
