// Shared games in the page: each game of the page's captain's log that kept
// its replay is offered for sharing, with the code and result line
// darkzone --share prints; a #replay= code plays back at the terminal's
// pace, its viewer's Faster and Stop work as the space bar and q, a replay
// cut short ends the program where it stands, a bad code is refused with
// the decoder's reason, and nothing is saved or logged.
#include "web/page_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/log_lines.h"
#include "replays/share_code.h"
#include "support/log_records.h"
#include "web/browser_game.h"
#include "web/page_log.h"

namespace {

using web_test::BrowserGame;
using web_test::FakePage;

// The page's log after a game of its own that self-destructs, logged after
// a record the log kept no replay of.
std::string logWithAGame() {
  app::FinishedGame keyless = testing_support::sampleGame();
  keyless.keys.clear();
  BrowserGame b;
  b.page.log = app::formatLine(testing_support::recordOf(keyless)) + "\n";
  b.queueStart();
  b.page.line("14");
  b.page.line("6");
  b.page.line("SECRET");
  b.page.line("N");
  b.play();
  return b.page.log;
}

const app::LogRecord& newest(const app::LogContents& log) { return *log.records().back(); }

TEST(PageShare, TheGamesWithAReplayAreSharedAsDarkzoneShareGivesThem) {
  FakePage page;
  page.log = logWithAGame();
  const app::LogContents log = app::logOfText(page.log);
  web::showLog(page);
  EXPECT_EQ(page.shareable, (std::vector<std::size_t>{1, 1}));  // the newest, in both tables

  web::shareGame(page, 1);
  EXPECT_EQ(page.sharedCode, app::shareCodeOf(newest(log)).value());
  EXPECT_EQ(page.sharedResult, app::resultLine(newest(log)));
  EXPECT_EQ(page.shareRefusal, "");
  for (const auto& [number, why] : {std::pair{2, "the captain's log kept no replay of it"},
                                    std::pair{3, "the captain's log holds no game 3"},
                                    std::pair{0, "the captain's log holds no game 0"}}) {
    web::shareGame(page, number);
    EXPECT_EQ(page.sharedCode, "") << number;
    EXPECT_EQ(page.shareRefusal, why);
  }
}

// The code of the newest game of `log`, with `change` made to it.
std::string codeOf(const std::string& log, void (*change)(app::SharedGame&) = nullptr) {
  app::SharedGame game = app::sharedGameOf(newest(app::logOfText(log))).value();
  if (change) change(game);
  return app::encodeShareCode(game).value();
}

void replay(FakePage& page, const std::string& code) {
  app::NoDocument docs;
  web::replayInPage(page, code, docs, "1.0.0");
}

TEST(PageReplay, ACodePlaysBackAtTheTerminalsPaceAndLeavesTheSavesAndTheLogAlone) {
  const std::string log = logWithAGame();
  FakePage page;
  replay(page, codeOf(log));
  EXPECT_EQ(page.replayNotices, (std::vector<std::string>{"starts, played by this release", "ended as the game did"}));
  // Each of the game's six typed lines: its first key after 300 ms, its
  // Enter after 200 more; the last screen stays half a second.
  const std::vector<int> line = {300, 200};
  std::vector<int> waits;
  for (int k = 0; k < 6; ++k) waits.insert(waits.end(), line.begin(), line.end());
  waits.push_back(500);
  EXPECT_EQ(page.waits, waits);
  EXPECT_EQ(page.stores, 0);
  EXPECT_EQ(page.gamesEnded, 0);
  EXPECT_EQ(page.log, "");
  EXPECT_EQ(page.halts, 0);

  // Another release, another galaxy.
  FakePage other;
  replay(other, codeOf(log, [](app::SharedGame& g) {
    g.release = "0.9";
    g.seed = 1;
  }));
  EXPECT_EQ(other.replayNotices, (std::vector<std::string>{"starts, played by 0.9", "ended otherwise"}));
}

TEST(PageReplay, FasterAndStopWorkAsTheSpaceBarAndQAndACutShortReplayEndsWhereItStands) {
  const std::string log = logWithAGame();
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> keys;
    std::string code;
    std::vector<int> waits;
    const char* end;
  };
  const std::string keysCut = codeOf(log, [](app::SharedGame& g) { g.keys.resize(g.keys.size() - 2); });
  for (const Case& c : {
           Case{"faster, then stopped", {{2, " "}, {4, "q"}}, codeOf(log), {300, 200, 150, 100}, "stopped"},
           Case{"faster twice, a key between", {{1, " "}, {2, "F7"}, {3, " "}}, codeOf(log), {300, 100, 100, 75, 50}, ""},
           Case{"its keys cut short", {}, keysCut, {}, "ended otherwise"},
       }) {
    SCOPED_TRACE(c.name);
    FakePage page;
    page.viewerKeys = c.keys;
    replay(page, c.code);
    ASSERT_GE(page.waits.size(), c.waits.size());
    EXPECT_EQ(std::vector<int>(page.waits.begin(), page.waits.begin() + c.waits.size()), c.waits);
    if (*c.end == '\0') continue;
    EXPECT_EQ(page.replayNotices.back(), c.end);
    EXPECT_EQ(page.replayNotices.size(), 2u);
    EXPECT_EQ(page.halts, 1);
  }
}

TEST(PageReplay, ABadCodeIsRefusedWithTheDecodersReason) {
  const std::string code = codeOf(logWithAGame());
  for (const auto& [bad, why] : {std::pair{code.substr(0, code.size() - 3), "it is damaged or cut short"},
                                 std::pair{std::string("DZ7") + code.substr(3), "it comes from a newer release (format 7)"},
                                 std::pair{std::string(""), "it is not a replay code (those start with DZ1)"}}) {
    FakePage page;
    replay(page, bad);
    EXPECT_EQ(page.replayNotices, (std::vector<std::string>{std::string("refused: ") + why}));
    EXPECT_TRUE(page.waits.empty());
  }
}

}  // namespace
