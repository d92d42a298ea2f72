// The browser's captain's log: each game that ends in the page, however it
// ends, adds its record to the log the page keeps in the browser's storage,
// the terminal game's own lines kept by the same rule; and the listing the
// page's captain's log shows, the one darkzone --log prints. A log the
// browser will not keep never stops the game: the page says so once.
#pragma once
#include <functional>
#include <string>

#include "frame/game.h"
#include "host/host.h"
#include "web/page.h"

namespace web {

class PageLog : public engine::OutcomeSink {
 public:
  // `release` is the program's; `now` tells when a game ends.
  PageLog(Page& page, std::string release, std::function<app::Moment()> now = app::momentNow)
      : page_(page), release_(std::move(release)), now_(std::move(now)) {}

  void gameFinished(const engine::Game& g, const engine::Outcome& outcome) override;

 private:
  void notKept();

  Page& page_;
  std::string release_;
  std::function<app::Moment()> now_;
  bool told_ = false;
};

// Hands the page the listing of the log it keeps: the ten best ratings, then
// the latest games, or that there are no games yet; and which of the games
// shown can be shared.
void showLog(Page& page);

// Hands the page the replay code and result line of game `number` of the
// log it keeps, numbered as the listing numbers them, or why that game
// cannot be shared.
void shareGame(Page& page, int number);

// The listing as the page's script takes it, a JSON object: summary, none,
// footnote, skipped, headings, tables of a title and rows of cells, and the
// numbers of the shareable games.
std::string listingJson(const app::Listing& listing, std::size_t skipped, const std::vector<std::size_t>& shareable);

}  // namespace web
