// The browser's saves: stored at every command prompt in the terminal game's
// format, continued on load exactly where they were, refused when damaged,
// and void once the game has ended.
#include "web/page_saves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saves/save_game.h"
#include "web/browser_game.h"

namespace {

using web_test::BrowserGame;

const char* const kCommands[] = {"1", "2", "14", "5", "0", "1", "3", "1", "8", "300", "4", "5"};

void queueCommands(BrowserGame& b, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to; ++k) b.page.line(kCommands[k]);
}

// Two games are at the same point when the screens (colours included) and
// the generator agree, and so do the values the status panel shows.
void expectSamePoint(const BrowserGame& a, const BrowserGame& b, std::size_t cut) {
  SCOPED_TRACE("continued after " + std::to_string(cut) + " commands");
  EXPECT_EQ(a.screenRows(), b.screenRows());
  for (int r = 1; r <= terminal::kRows; ++r) EXPECT_TRUE(a.con.screen().row(r) == b.con.screen().row(r)) << "row " << r;
  EXPECT_EQ(a.game.s.rng.state, b.game.s.rng.state);
  EXPECT_EQ(a.game.s.stardate, b.game.s.stardate);
  EXPECT_EQ(a.game.s.energy, b.game.s.energy);
  EXPECT_EQ(a.game.s.zargothsLeft, b.game.s.zargothsLeft);
}

TEST(PageSaves, AReloadedGamePlaysOnAsIfNeverReloaded) {
  constexpr std::size_t kAll = std::size(kCommands);
  BrowserGame whole;
  whole.queueStart();
  queueCommands(whole, 0, kAll);
  whole.play();

  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{7}}) {
    BrowserGame before;
    before.queueStart();
    queueCommands(before, 0, cut);
    before.play();  // the tab closes at the command prompt after `cut` commands
    ASSERT_GT(before.page.stores, 0);
    EXPECT_EQ(before.page.askedFormat, app::kSaveVersion);

    BrowserGame after(1);  // the seed of a continued game does not matter
    after.page.toContinue = before.page.stored;
    queueCommands(after, cut, kAll);
    after.play();
    EXPECT_TRUE(after.page.refusals.empty());
    expectSamePoint(after, whole, cut);
  }
}

TEST(PageSaves, TheSummaryShowsStardateAndEnemiesLeft) {
  BrowserGame b;
  b.queueStart();
  b.play();
  EXPECT_EQ(" " + b.page.summary.stardate + " ", console::formatNumber(b.game.s.stardate));
  EXPECT_EQ(b.page.summary.enemiesLeft, static_cast<int>(b.game.s.zargothsLeft));
  EXPECT_GT(b.page.summary.enemiesLeft, 0);
}

TEST(PageSaves, ADamagedSaveIsRefusedAndANewGameStarts) {
  BrowserGame source;
  source.queueStart();
  source.play();
  std::string damaged = source.page.stored;
  damaged[damaged.size() / 2] ^= 0x20;
  for (const std::string& save : {damaged, source.page.stored.substr(0, 40), std::string("not a save")}) {
    BrowserGame b;
    b.page.toContinue = save;
    b.queueStart();
    b.play();
    ASSERT_EQ(b.page.refusals.size(), 1u);
    EXPECT_FALSE(b.page.refusals[0].empty());
    // The title, then the new game's first prompt, saved afresh: the same
    // seed, clock, salt and keys make the same game as the source's.
    EXPECT_EQ(b.page.stores, 1);
    EXPECT_EQ(b.page.stored, source.page.stored);
  }
}

TEST(PageSaves, AnEndedGameTellsThePageItsSaveIsVoid) {
  BrowserGame b;
  b.queueStart();
  b.page.line("6");       // self-destruct
  b.page.line("SECRET");  // the password goes through with it
  b.page.line("N");       // no new game
  b.play();
  EXPECT_EQ(b.page.gamesEnded, 1);
  EXPECT_EQ(b.page.closes, 1);
}

}  // namespace
