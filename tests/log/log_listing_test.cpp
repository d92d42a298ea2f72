// The tables of darkzone --log: the best ratings, then the latest games, each
// game with its number (1 the newest); every game; today's daily games. The
// layout is pinned as text, and no line is wider than 80 columns whatever
// the values.
#include "log/log_listing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/log_records.h"

namespace {

using app::Ending;
using app::FinishedGame;
using app::LogRecord;
using View = app::Arguments::LogView;
using testing_support::recordOf;
using testing_support::sampleGame;

// Records stand oldest first, in the order of the add calls; the listing numbers them from the
// other end, so the last one added is number 1.
struct Log {
  std::vector<LogRecord> records;
  // Starts from the sample game, moves its end forward by whole days of 86400 seconds, then lets
  // change edit it. A plain function pointer takes the named functions below as well as lambdas
  // without captures.
  Log& add(void (*change)(FinishedGame&), int day = 0) {
    FinishedGame g = sampleGame();
    g.endedAt += day * 86400;
    change(g);
    records.push_back(recordOf(g));
    return *this;
  }
  std::string listing(View view, std::uint16_t today = 0) const {
    // These pointers lead into records, so they hold only until an add moves the vector's
    // elements; they are therefore built anew for each listing.
    std::vector<const LogRecord*> p;
    for (const LogRecord& r : records) p.push_back(&r);
    return app::formatListing(p, view, today);
  }
};

// Changes nothing: the sample game is itself a defeat, shown as destroyed with 7 of 21 and a
// rating of -4440.
void lost(FinishedGame&) {}
void won(FinishedGame& g) {
  g.ending = Ending::Victory;
  g.zargothsLeft = 0;
  g.stardatesUsed = 8.499756f;
  g.rating = 2470;
}
void dailyDestruct(FinishedGame& g) {
  g.daily = true;
  g.seed = 20150;
  g.shortVersion = true;
  g.ending = Ending::SelfDestruct;
  g.zargothsStart = 8;
  g.zargothsLeft = 8;
  g.stardatesUsed = 0;
  g.stardatesAllowed = 12;
  g.rating = -5000;
}
void unrated(FinishedGame& g) {
  g.ending = Ending::Captured;
  // A game without a rating shows a dash and is left out of the best ratings.
  g.rating.reset();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(LogListing, ASmallLogShowsItsBestRatingsThenEveryGame) {
  Log log;
  // The games get the numbers 4, 3, 2 and 1 in this order. The ratings sort as 2470, -4440, -5000,
  // so the best table shows numbers 3, 4 and 2 and passes over game 1.
  log.add(lost, 0).add(won, 1).add(dailyDestruct, 2).add(unrated, 3);
  EXPECT_EQ(log.listing(View::Standard),
            "The captain's log holds 4 games.\n"
            "\n"
            "The best ratings\n"
            "#  DATE        VERSION   SEED   ENDING         ZARGOTHS  STARDATES  RATING\n"
            "3  2025-03-02  regular   4711   victory           21/21     8.5/30    2470\n"
            "4  2025-03-01  regular   4711   destroyed          7/21    12.5/30   -4440\n"
            "2  2025-03-03  short    20150*  self-destruct       0/8     0.0/12   -5000\n"
            "\n"
            "Every game, newest first\n"
            "#  DATE        VERSION   SEED   ENDING         ZARGOTHS  STARDATES  RATING\n"
            "1  2025-03-04  regular   4711   captured           7/21    12.5/30       -\n"
            "2  2025-03-03  short    20150*  self-destruct       0/8     0.0/12   -5000\n"
            "3  2025-03-02  regular   4711   victory           21/21     8.5/30    2470\n"
            "4  2025-03-01  regular   4711   destroyed          7/21    12.5/30   -4440\n"
            "\n"
            "* a daily game: the galaxy of its day, the same for every player\n");
}

TEST(LogListing, ALongLogShowsTheTenBestAndTheLatestTwenty) {
  Log log;
  // Wins fall on k = 0, 3 and so on up to 27, exactly ten of them, so they fill the best table
  // with equal ratings.
  for (int k = 0; k < 30; ++k) log.add(k % 3 == 0 ? won : lost, k);
  const std::vector<std::string> lines = linesOf(log.listing(View::Standard));
  // Count line and blank, title and column heads, ten games, a blank, title and heads again,
  // twenty games: 37 lines. No game is daily, so no footnote follows.
  ASSERT_EQ(lines.size(), 2u + 2 + 10 + 1 + 2 + 20);
  EXPECT_EQ(lines[0], "The captain's log holds 30 games.");
  EXPECT_EQ(lines[2], "The ten best ratings");
  EXPECT_EQ(lines[15], "The latest 20 games, newest first");
  EXPECT_EQ(lines[17].substr(0, 14), " 1  2025-03-30");
  EXPECT_EQ(lines[36].substr(0, 14), "20  2025-03-11");
  // Equal ratings: the older game first.
  EXPECT_EQ(lines[4].substr(0, 14), "30  2025-03-01");
  // Game k has the number 30 - k, so the newest of the ten wins, k = 27, is number 3 and comes
  // last among equals.
  EXPECT_EQ(lines[13].substr(0, 14), " 3  2025-03-28");
  EXPECT_EQ(linesOf(log.listing(View::All)).size(), 2u + 2 + 30);
}

TEST(LogListing, TodaysDailyGamesAreThoseOfTodaysSeed) {
  Log log;
  log.add(dailyDestruct, 0).add(lost, 1).add(dailyDestruct, 2).add([](FinishedGame& g) {
    dailyDestruct(g);
    g.seed = 20149;  // yesterday's galaxy
  });
  // Rows keep their numbers from the whole log, here 2 and 4. The game of seed 20149 is number 1
  // in spite of its early date, because numbers follow the order of the records.
  EXPECT_EQ(log.listing(View::Daily, 20150),
            "The captain's log holds 4 games.\n"
            "\n"
            "Today's daily games (seed 20150), newest first\n"
            "#  DATE        VERSION   SEED   ENDING         ZARGOTHS  STARDATES  RATING\n"
            "2  2025-03-03  short    20150*  self-destruct       0/8     0.0/12   -5000\n"
            "4  2025-03-01  short    20150*  self-destruct       0/8     0.0/12   -5000\n"
            "\n"
            "* a daily game: the galaxy of its day, the same for every player\n");
  EXPECT_EQ(log.listing(View::Daily, 7), "The captain's log holds 4 games.\n\nNo daily game of today (seed 7) is in it.\n");
}

TEST(LogListing, TheLogReadLineByLineIsListedAsTheWholeLogIs) {
  // Games of every kind, many more than a view shows, with damaged lines
  // among them; daily games of today's seed and of another day's.
  Log log;
  std::string text = "junk\n";
  for (int n = 0; n < 60; ++n) {
    log.add(n % 4 == 0 ? won : n % 4 == 1 ? dailyDestruct : n % 4 == 2 ? unrated : lost, n);
    // Gives some unrated games a rating and makes ties: n = 3 and n = 24 both get 300.
    if (n % 3 == 0) log.records.back().rating = std::to_string(n % 7 * 100);
    if (n == 30) log.records.back().seed = 20151;
    text += app::formatLine(log.records.back()) + "\n";
    if (n == 40) text += "DZLOG1\tdamaged\n";
  }
  for (const View view : {View::Standard, View::All, View::Daily}) {
    for (const std::size_t games : {std::size_t{1}, std::size_t{60}}) {
      Log part;
      part.records.assign(log.records.end() - static_cast<std::ptrdiff_t>(games), log.records.end());
      std::string partText;
      for (const LogRecord& r : part.records) partText += app::formatLine(r) + "\n";
      const std::string& read = games == 60 ? text : partText;
      app::ListingReader reader(view, 20150);
      // The reader may ask for the text again, so each pass feeds the whole of it through a fresh
      // line reader. The counts checked below must not grow with the number of passes.
      do {
        app::LogLineReader lines(reader);
        lines.add(read.data(), read.size());
        lines.finish();
      } while (reader.readAgain());
      EXPECT_EQ(reader.text(), part.listing(view, 20150)) << static_cast<int>(view) << " " << games;
      EXPECT_EQ(reader.records(), games);
      EXPECT_EQ(reader.skipped(), games == 60 ? 2u : 0u);
    }
  }
}

TEST(LogListing, EveryLineFitsEightyColumnsWhateverTheValues) {
  Log log;
  log.add([](FinishedGame& g) {
    dailyDestruct(g);
    g.seed = 65535;
    g.stardatesUsed = -1.234567e6f;
    g.stardatesAllowed = 999;
    g.zargothsStart = 9999;
    g.zargothsLeft = 0;
    g.rating = -1.234567e7f;
  });
  // Copies the first record until there are 10000, so that the game number takes five digits.
  for (int k = 1; k < 10000; ++k) log.records.push_back(log.records[0]);
  const std::vector<std::string> lines = linesOf(log.listing(View::All));
  for (const std::string& l : lines) ASSERT_LE(l.size(), 80u) << l;
  // With the widest values the columns close up to one blank.
  EXPECT_EQ(lines[3], "    # DATE       VERSION  SEED  ENDING         ZARGOTHS STARDATES        RATING");
  // A blank line and the footnote end the listing, so the third line from the end is the oldest
  // game. It is 79 columns wide, one short of the limit.
  EXPECT_EQ(lines[lines.size() - 3], "10000 2025-03-01 short   65535* self-destruct 9999/9999 <-999/999 -1.234567E+07");
}

}  // namespace
