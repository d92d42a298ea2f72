// The browser's saved games: each time the game is about to ask for a
// command, its save (the same bytes as the terminal game's) goes to the page,
// which keeps it in the browser's storage; on load the page hands back the
// save of the game the player continues, and play goes on at its prompt.
#pragma once
#include "frame/game.h"
#include "web/page.h"

namespace web {

class PageSaves : public engine::CheckpointSink {
 public:
  explicit PageSaves(Page& page) : page_(page) {}
  void checkpoint(const engine::Game& g) override;
  void gameEnded() override { page_.gameEnded(); }

 private:
  Page& page_;
};

// What the list of unfinished games shows of `g`.
SaveSummary summaryOf(const engine::Game& g);

// Restores the game the page asks to continue into `g` and returns the entry
// play starts from: the command prompt of a restored game, the title for a
// new one (also when the page's save cannot be read, which the page is told,
// and when the captain's log holds the game's ending already: its save is
// dropped).
engine::Entry continueFromPage(Page& page, engine::Game& g);

}  // namespace web
