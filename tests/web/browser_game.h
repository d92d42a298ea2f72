// A game in the browser's backend and front end with a page of the test's
// own: the page's keys are queued names, and everything the game hands the
// page (cells, lines for the live region, saves, the captain's log, the
// ending, what is shared, a replay's waits) is kept to be read back. When
// the queued keys run out the keyboard counts as gone.
#pragma once
#include <deque>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "web/browser_terminal.h"
#include "web/page_log.h"
#include "web/page_saves.h"

namespace web_test {

class FakePage : public web::Page {
 public:
  std::deque<std::string> keys;          // names, as the page sends them
  std::vector<std::string> spoken;       // every line announced, in order
  std::string toContinue;                // what savedGame hands over
  std::uint32_t askedFormat = 0;
  std::string stored;                    // the latest save stored
  std::string id = "tab-game-1";         // the id of the tab's game; each game after an ending has a new one
  web::SaveSummary summary;
  int stores = 0, gamesEnded = 0, closes = 0, halts = 0;
  std::vector<std::string> refusals;
  std::string log;          // the captain's log as the page keeps it
  bool logRefused = false;  // the browser's storage will not take the log
  int logsNotKept = 0;
  app::Listing listing;  // the latest listing shown
  std::size_t listingSkipped = 0;
  std::vector<std::size_t> shareable;
  std::string sharedCode, sharedResult, shareRefusal;  // the latest game shared, or why not
  // A replay: the viewer's keys, each pressed at the wait of its number
  // (the first wait is 1), and the wait of every step in milliseconds.
  std::vector<std::pair<std::size_t, std::string>> viewerKeys;
  std::vector<int> waits;
  std::vector<std::string> replayNotices;  // what replayStarts, replayEnded and replayRefused said, in order

  void present(const std::uint32_t*, int, int, bool) override {}
  std::string nextKey() override {
    if (keys.empty()) throw console::InputClosed{};
    std::string name = keys.front();
    keys.pop_front();
    return name;
  }
  std::optional<std::string> nextKeyWithin(int milliseconds) override {
    waits.push_back(milliseconds);
    for (auto& [at, name] : viewerKeys)
      if (at == waits.size() && !name.empty()) return std::exchange(name, "");
    return std::nullopt;
  }
  void announce(const std::vector<std::string>& lines) override {
    spoken.insert(spoken.end(), lines.begin(), lines.end());
  }
  std::string savedGame(std::uint32_t newestFormat) override {
    askedFormat = newestFormat;
    return toContinue;
  }
  void store(const std::string& save, const web::SaveSummary& s) override {
    stored = save;
    summary = s;
    ++stores;
  }
  void refused(const std::string& why) override { refusals.push_back(why); }
  void gameEnded() override { id = "tab-game-" + std::to_string(++gamesEnded + 1); }
  std::string gameId() override { return id; }
  std::string storedLog() override { return log; }
  bool keepLog(const std::string& text) override {
    if (logRefused) return false;
    log = text;
    return true;
  }
  void logNotKept() override { ++logsNotKept; }
  void showLog(const app::Listing& l, std::size_t skipped, const std::vector<std::size_t>& s) override {
    listing = l;
    listingSkipped = skipped;
    shareable = s;
  }
  void shareOffered(const std::string& code, const std::string& result) override {
    sharedCode = code;
    sharedResult = result;
    shareRefusal.clear();
  }
  void shareRefused(const std::string& why) override {
    sharedCode.clear();
    shareRefusal = why;
  }
  void replayStarts(const std::string& otherRelease, bool otherDocument) override {
    replayNotices.push_back("starts, played by " + (otherRelease.empty() ? "this release" : otherRelease) +
                            (otherDocument ? ", another document" : ""));
  }
  void replayEnded(bool stopped, bool asRecorded) override {
    replayNotices.push_back(stopped ? "stopped" : asRecorded ? "ended as the game did" : "ended otherwise");
  }
  void replayRefused(const std::string& why) override { replayNotices.push_back("refused: " + why); }
  void halt() override { ++halts; }
  void closed() override { ++closes; }
  void failed(const std::string&) override {}

  // Queue each character of `text` as a key of its own, then Enter.
  void line(const std::string& text) {
    for (char c : text) keys.push_back(std::string(1, c));
    keys.push_back("Enter");
  }
};

struct BrowserGame {
  explicit BrowserGame(std::uint16_t seed = 4242) {
    game.seedOverride = seed;
    game.checkpoints = &saves;
    game.outcomes = &log;
  }
  FakePage page;
  web::BrowserTerminal term{page};
  console::Console con{term};
  app::FixedClock clock;
  app::NoDocument docs;
  app::FixedRandomBytes salt;
  engine::Game game{con, clock, docs, salt};
  web::PageSaves saves{page};
  // Every game ends on 2025-03-01 at 14:03:07 in UTC+01:00.
  web::PageLog log{page, "1.0.0", [] { return app::Moment{1740834187, 3600}; }};

  // Plays as the browser's main does: the page's game continued, or a new one.
  void play() {
    engine::runGame(game, web::continueFromPage(page, game));
    term.close(con.screen());
  }
  // The screen's rows as text, top to bottom.
  std::vector<std::string> screenRows() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= terminal::kRows; ++r) {
      std::string text;
      for (int c = 1; c <= terminal::kCols; ++c) text += static_cast<char>(con.screen().at(r, c).code);
      rows.push_back(text);
    }
    return rows;
  }
  // The start of a regular game: the title's space bar, version, password,
  // no instructions.
  void queueStart() {
    page.keys.push_back(" ");
    page.line("2");
    page.line("SECRET");
    page.line("N");
  }
};

}  // namespace web_test
