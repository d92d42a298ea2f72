// The browser's captain's log: each game that ends in the page adds the
// terminal game's record to the log the page keeps, never the password; a
// game continued after a reload is logged once, as if never reloaded, and a
// stored game whose ending is in the log is dropped, never continued;
// damaged lines are skipped and kept; the log keeps what the terminal
// game's keeps; a browser that will not keep it is told once and play goes
// on; and the page's listing is darkzone --log's.
#include "web/page_log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "log/log_lines.h"
#include "log/log_listing.h"
#include "support/log_records.h"
#include "web/browser_game.h"

namespace {

using web_test::BrowserGame;

std::vector<app::LogRecord> recordsIn(const std::string& log) {
  const app::LogContents contents = app::logOfText(log);
  EXPECT_EQ(contents.skipped, 0u);
  std::vector<app::LogRecord> out;
  for (const app::LogRecord* r : contents.records()) out.push_back(*r);
  return out;
}

// A regular game with the password SECRET, a self-destruct entry that is
// wrong, then the right one.
void queueSelfDestruct(BrowserGame& b) {
  b.page.line("6");
  b.page.line("SECRETS");
  b.page.line("6");
  b.page.line("SECRET");
}

TEST(PageLog, EachFinishedGameAddsItsRecordAndNeverThePassword) {
  BrowserGame b;
  b.queueStart();
  queueSelfDestruct(b);
  b.page.line("Y");  // and a second, short game
  b.page.keys.push_back(" ");
  for (const char* line : {"1", "PW", "N", "6", "PW"}) b.page.line(line);
  b.page.line("N");
  b.play();

  const std::vector<app::LogRecord> records = recordsIn(b.page.log);
  ASSERT_EQ(records.size(), 2u) << b.page.log;
  EXPECT_EQ(b.page.logsNotKept, 0);
  for (std::size_t k = 0; k < records.size(); ++k) {
    SCOPED_TRACE("game " + std::to_string(k + 1));
    const app::LogRecord& r = records[k];
    EXPECT_EQ(r.time, "2025-03-01T14:03:07+01:00");
    EXPECT_EQ(r.release, "1.0.0");
    EXPECT_EQ(r.shortVersion, k == 1);
    EXPECT_EQ(r.seed, 4242);
    EXPECT_FALSE(r.daily);
    EXPECT_EQ(r.ending, app::Ending::SelfDestruct);
    EXPECT_TRUE(r.document.empty());
    EXPECT_TRUE(r.hasReplay());
  }
  // The second game's values, as its last screen and state show them.
  const engine::GameState& s = b.game.s;
  std::string screen;
  for (const std::string& row : b.screenRows()) screen += row + "\n";
  EXPECT_EQ(records[1].rating, testing_support::shownRating(screen));
  EXPECT_EQ(records[1].stardatesUsed, testing_support::loggedNumber(s.stardate - s.startStardate));
  EXPECT_EQ(records[1].stardatesAllowed, testing_support::loggedNumber(s.missionYears));
  EXPECT_EQ(records[1].zargothsStart, static_cast<int>(s.zargothsStart));
  EXPECT_EQ(records[1].zargothsDestroyed, 0);
  // Each game's keys from its title on, the secret lines as placeholders.
  EXPECT_EQ(records[0].keys, " 2\\n\\*     \\nN\\n6\\n\\?      \\n6\\n\\*     \\n");
  EXPECT_EQ(records[1].keys, " 1\\n\\* \\nN\\n6\\n\\* \\n");

  for (const std::string& secret :
       {std::string("SECRET"), common::toHex(common::sha256("SECRET")), s.passwordSalt,
        common::toHex(common::sha256(s.passwordSalt + "PW")), common::toHex(common::sha256(s.passwordSalt + "SECRET"))})
    EXPECT_EQ(b.page.log.find(secret), std::string::npos) << secret;
}

TEST(PageLog, AGameContinuedAfterAReloadIsLoggedOnceWhenItEnds) {
  const std::vector<std::string> before = {"1", "2", "14"}, after = {"2", "6", "SECRET", "N"};
  BrowserGame whole;
  whole.queueStart();
  for (const std::vector<std::string>* part : {&before, &after})
    for (const std::string& line : *part) whole.page.line(line);
  whole.play();
  ASSERT_EQ(recordsIn(whole.page.log).size(), 1u);

  BrowserGame first;
  first.queueStart();
  for (const std::string& line : before) first.page.line(line);
  first.play();  // the tab reloads at the command prompt
  EXPECT_EQ(first.page.log, "") << "an unfinished game is not logged";

  BrowserGame second(1);
  second.page.toContinue = first.page.stored;
  for (const std::string& line : after) second.page.line(line);
  second.play();
  // The same record, keys from the title on included, as the game never
  // reloaded.
  EXPECT_EQ(second.page.log, whole.page.log);
}

TEST(PageLog, AStoredGameWhoseEndingIsInTheLogIsDroppedNotContinued) {
  BrowserGame first;
  first.queueStart();
  first.play();  // stored at its first prompt
  BrowserGame ending;
  ending.page.toContinue = first.page.stored;
  ending.page.line("6");
  ending.page.line("SECRET");
  ending.page.line("N");
  ending.play();
  const std::vector<app::LogRecord> records = recordsIn(ending.page.log);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].game, "tab-game-1");

  // The browser lost the dropping of the save but kept the log: the page
  // hands the save over again, and it is dropped instead of continued.
  BrowserGame again;
  again.page.log = ending.page.log;
  again.page.toContinue = first.page.stored;
  again.page.keys.push_back(" ");
  again.play();
  EXPECT_EQ(again.page.gamesEnded, 1);
  EXPECT_EQ(again.page.log, ending.page.log);
  std::string screen;
  for (const std::string& row : again.screenRows()) screen += row + "\n";
  EXPECT_NE(screen.find("DARK ZONE GAME"), std::string::npos) << screen;  // a new game
  EXPECT_EQ(screen.find("COMMAND"), std::string::npos) << screen;
}

TEST(PageLog, DamagedLinesAreSkippedNeverFatal) {
  const std::string good = app::formatLine(testing_support::recordOf(testing_support::sampleGame()));
  std::string badSum = good;
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  const std::string newer = "DZLOG9\ta newer release's game";
  BrowserGame b;
  const std::string before = good + "\n" + badSum + "\n" + std::string("\x01\xff junk", 7) + "\n" + newer + "\n" +
                             good.substr(0, 30);  // cut short: no line break
  b.page.log = before;

  web::showLog(b.page);
  EXPECT_EQ(b.page.listingSkipped, 4u);
  EXPECT_EQ(b.page.listing.summary, "The captain's log holds 1 game.");

  b.queueStart();
  b.page.line("6");
  b.page.line("SECRET");
  b.page.line("N");
  b.play();
  // Every line is kept where it stood, byte for byte, those that cannot be
  // read included, and the new game follows on a line of its own.
  const app::LogContents log = app::logOfText(b.page.log);
  ASSERT_EQ(log.entries.size(), 3u) << b.page.log;
  EXPECT_EQ(log.skipped, 4u);
  EXPECT_EQ(b.page.log.substr(0, before.size() + 1), before + "\n");
  EXPECT_EQ(log.records()[1]->ending, app::Ending::SelfDestruct);
}

TEST(PageLog, TheLogKeepsTheLatestGamesAndTheReplaysOfTheLatestAndTheBest) {
  // A full log, every game with its replay; games 101-110 rated best.
  BrowserGame b;
  for (int n = 1; n <= static_cast<int>(app::kKeptGames); ++n) {
    app::FinishedGame g = testing_support::sampleGame();
    g.seed = static_cast<std::uint16_t>(n);
    g.rating = n >= 101 && n <= 110 ? 90000.0f + static_cast<float>(n) : -9000.0f + static_cast<float>(n % 97);
    b.page.log += app::formatLine(testing_support::recordOf(g)) + "\n";
  }
  b.queueStart();
  b.page.line("6");
  b.page.line("SECRET");
  b.page.line("N");
  b.play();

  const std::vector<app::LogRecord> records = recordsIn(b.page.log);
  ASSERT_EQ(records.size(), app::kKeptGames);
  EXPECT_EQ(records.front().seed, 2);  // the oldest game went
  EXPECT_EQ(records.back().ending, app::Ending::SelfDestruct);
  std::set<int> replays, expected;
  for (const app::LogRecord& r : records)
    if (r.hasReplay()) replays.insert(r.ending == app::Ending::SelfDestruct ? 0 : *r.seed);
  for (int n = 101; n <= 110; ++n) expected.insert(n);
  for (int n = 10000 - 98; n <= 10000; ++n) expected.insert(n);
  expected.insert(0);  // the new game
  EXPECT_EQ(replays, expected);
}

TEST(PageLog, ABrowserThatWillNotKeepTheLogIsToldOnceAndPlayGoesOn) {
  BrowserGame b;
  b.page.logRefused = true;
  for (const char* again : {"Y", "N"}) {
    b.queueStart();
    b.page.line("6");
    b.page.line("SECRET");
    b.page.line(again);
  }
  b.play();
  EXPECT_EQ(b.page.gamesEnded, 2);
  EXPECT_EQ(b.page.closes, 1);
  EXPECT_EQ(b.page.logsNotKept, 1);
  EXPECT_EQ(b.page.log, "");
}

TEST(PageLog, ThePageListsTheBestRatingsThenTheLatestGames) {
  BrowserGame b;
  web::showLog(b.page);
  EXPECT_EQ(b.page.listing.none, "No games yet.");
  EXPECT_TRUE(b.page.listing.tables.empty());

  for (int n = 1; n <= 25; ++n) {
    app::FinishedGame g = testing_support::sampleGame();
    g.seed = static_cast<std::uint16_t>(n);
    g.rating = static_cast<float>(n % 12);
    b.page.log += app::formatLine(testing_support::recordOf(g)) + "\n";
  }
  web::showLog(b.page);
  const app::Listing& listing = b.page.listing;
  EXPECT_EQ(listing.summary, "The captain's log holds 25 games.");
  ASSERT_EQ(listing.tables.size(), 2u);
  EXPECT_EQ(listing.tables[0].title, "The ten best ratings");
  EXPECT_EQ(listing.tables[0].rows.size(), 10u);
  EXPECT_EQ(listing.tables[0].rows[0][0], "15");  // game 11, rated 11: the oldest of the best
  EXPECT_EQ(listing.tables[1].title, "The latest 20 games, newest first");
  ASSERT_EQ(listing.tables[1].rows.size(), 20u);
  EXPECT_EQ(listing.tables[1].rows[0],
            (app::ListingRow{"1", "2025-03-01", "regular", "25", "destroyed", "7/21", "12.5/30", "1"}));
}

TEST(PageLog, TheListingReachesThePageScriptAsJson) {
  app::Listing listing;
  listing.summary = "The captain's log holds 1 game.";
  listing.tables.push_back({"Every game, newest first", {{"1", "2025-03-01", "short", "7*", "victory", "8/8", "4.0/12", "\"\\\t"}}});
  listing.footnote = "* a daily game";
  EXPECT_EQ(web::listingJson(listing, 2, {1}),
            "{\"summary\":\"The captain's log holds 1 game.\",\"none\":\"\",\"footnote\":\"* a daily game\","
            "\"skipped\":2,\"headings\":[\"#\",\"DATE\",\"VERSION\",\"SEED\",\"ENDING\",\"ZARGOTHS\",\"STARDATES\","
            "\"RATING\"],\"tables\":[{\"title\":\"Every game, newest first\",\"rows\":[[\"1\",\"2025-03-01\","
            "\"short\",\"7*\",\"victory\",\"8/8\",\"4.0/12\",\"\\\"\\\\\\u0009\"]]}],\"shareable\":[1]}");
}

}  // namespace
