// The page's saves, written and read with the terminal game's save format.
#include "web/page_saves.h"

#include "frame/console.h"
#include "log/log_lines.h"
#include "saves/save_game.h"

namespace web {

// Gives the page a save at each prompt and turns the page's save back into a game at the start.
// continueFromPage decodes the save fully before it changes `g`, so a refused save leaves `g`
// untouched for the new game.
void PageSaves::checkpoint(const engine::Game& g) { page_.store(app::encodeSave(g), summaryOf(g)); }

SaveSummary summaryOf(const engine::Game& g) {
  return {console::formatNumberTrimmed(g.s.stardate), static_cast<int>(g.s.zargothsLeft)};
}

engine::Entry continueFromPage(Page& page, engine::Game& g) {
  const std::string save = page.savedGame(app::kSaveVersion);
  if (save.empty()) return engine::Entry::StartUp;
  // A game whose ending is in the captain's log is over, whatever its save
  // says: it goes, and a new game starts.
  if (app::logHoldsGame(page.storedLog(), page.gameId())) {
    page.gameEnded();
    return engine::Entry::StartUp;
  }
  const app::Result<app::SaveContents> saved = app::decodeSave(save);
  if (!saved) {
    page.refused(saved.error());
    return engine::Entry::StartUp;
  }
  app::restoreSave(*saved, g);
  g.con.terminal().restored(g.con.screen());
  return engine::Entry::CommandInput;
}

}  // namespace web
