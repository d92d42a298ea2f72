// Reading and checking a saved game before play resumes.
#include "app/fixed_host.h"
#include "app/resume.h"

#include "app/autosave.h"
#include "app/save_game.h"
#include "frame/console.h"
#include "frame/game.h"
#include "terminal/scripted.h"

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
  // Check it by restoring it into a game of its own; the real one is
  // restored only once the terminal is ready.
  terminal::ScriptedTerminal term;
  console::Console con(term);
  app::FixedClock clock;
  app::NoDocument docs;
  app::FixedRandomBytes saltSource;
  engine::Game scratch(con, clock, docs, saltSource);
  why = decodeSave(*bytes, scratch);
  if (!why.empty()) {
    error = "cannot resume from " + saved.path + ": " + why;
    return std::nullopt;
  }
  saved.bytes = std::move(*bytes);
  return saved;
}

}  // namespace app
