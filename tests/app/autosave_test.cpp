// The autosave: a game saved at a prompt and resumed in a fresh game plays on
// exactly as if it had never stopped; a game that ends leaves nothing behind
// and the next game of the run is a new one; a save that fails never stops
// the game and is reported once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/autosave.h"
#include "app/files.h"
#include "app/resume.h"
#include "app/state_files.h"
#include "support/test_game.h"

namespace {

using app_test::TempDir;
using testing_support::TestGame;

// Random answers for a stretch of play: commands and whatever the questions
// that follow them might want.
std::string randomKeys(unsigned seed, int lines) {
  static const char* const kAnswers[] = {"0", "1", "2", "3", "4", "5", "8", "9", "13", "14", "15",
                                         "98", "99", "12", "11", "1.5", "3", "200", "N", "Y", "",
                                         "0.1", "2", "7", "N", "10"};
  std::string keys;
  for (int k = 0; k < lines; ++k) {
    seed = seed * 1103515245u + 12345u;
    keys += kAnswers[(seed >> 16) % (sizeof kAnswers / sizeof *kAnswers)];
    keys += '\n';
  }
  return keys;
}

// Saves through the autosave and remembers how many typed keys were still
// waiting at the last prompt: those belong to the resumed game.
class CountingSave : public engine::CheckpointSink {
 public:
  CountingSave(app::Autosave& inner, terminal::ScriptedTerminal& term) : inner_(inner), term_(term) {}
  void checkpoint(const engine::Game& g) override {
    pending = term_.pending();
    inner_.checkpoint(g);
  }
  void gameEnded() override { inner_.gameEnded(); }
  std::size_t pending = 0;

 private:
  app::Autosave& inner_;
  terminal::ScriptedTerminal& term_;
};

TEST(Autosave, AResumedGamePlaysOnExactlyAsTheUninterruptedOne) {
  int resumedGames = 0;
  for (unsigned seed : {3u, 17u, 4242u, 60001u, 777u, 1234u}) {
    const std::string before = randomKeys(seed, 40);
    const std::string after = randomKeys(seed + 1, 60);

    TestGame whole;
    whole.game.seedOverride = static_cast<std::uint16_t>(seed);
    testing_support::queueStartOfGame(whole, 2);
    whole.term.type(before + after);
    whole.run();

    TempDir dir;
    const app::UnfinishedGames games(dir.path);
    std::size_t unread = 0;
    std::string savePath;
    {
      TestGame first;
      first.game.seedOverride = static_cast<std::uint16_t>(seed);
      app::Autosave save(games, std::nullopt);
      CountingSave counting(save, first.term);
      first.game.checkpoints = &counting;
      testing_support::queueStartOfGame(first, 2);
      first.term.type(before);
      first.run();  // the keyboard goes away somewhere after the last prompt
      unread = counting.pending;
      savePath = save.savePath();
      ASSERT_EQ(save.finish(), std::vector<std::string>{});
    }
    if (savePath.empty()) continue;  // that game ended before the keys ran out: nothing to resume
    const app::Result<std::string> bytes = app::readFile(savePath, app::UnfinishedGames::kLargestSave);
    ASSERT_TRUE(bytes) << bytes.error();
    TestGame resumed;
    resumed.game.seedOverride = static_cast<std::uint16_t>(seed);
    ASSERT_TRUE(app::restoreGame(*bytes, resumed.game));
    resumed.term.type(before.substr(before.size() - unread) + after);
    resumed.run(engine::Entry::CommandInput);
    EXPECT_EQ(resumed.screenText(), whole.screenText()) << "seed " << seed;
    EXPECT_EQ(resumed.s().rng.state, whole.s().rng.state) << "seed " << seed;
    ++resumedGames;
  }
  EXPECT_GE(resumedGames, 3);
}

TEST(Autosave, AGameThatEndsLeavesNothingAndTheNextGameOfTheRunIsANewOne) {
  TempDir dir;
  const app::UnfinishedGames games(dir.path + "/darkzone");
  TestGame t;
  app::Autosave sink(games, std::nullopt);
  t.game.checkpoints = &sink;
  testing_support::queueStartOfGame(t, 2);
  t.term.line("6");
  t.term.line("SECRET");  // self-destruct
  t.term.line("Y");       // and play again
  testing_support::queueStartOfGame(t, 1, "OTHER");
  t.run();
  ASSERT_NE(t.screenText().find("COMMAND:"), std::string::npos) << t.screenText();
  const std::vector<app::UnfinishedGame> left = games.list();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].path, sink.savePath());
  // It is the second game's: the short version, as saved at its prompt.
  const app::Result<app::SaveSummary> summary =
      app::checkSave(*app::readFile(left[0].path, app::UnfinishedGames::kLargestSave));
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->stardate, t.s().stardate);
  EXPECT_EQ(summary->enemiesLeft, t.s().zargothsLeft);
}

TEST(Autosave, AFailureToSaveNeverStopsTheGameAndIsReportedOnceOnOneLine) {
  // A directory below a plain file cannot be made, even by root; the path
  // holds control bytes, which the line shows escaped.
  TempDir dir;
  const std::string blocker = dir.path + "/file";
  ASSERT_EQ(std::system(("touch '" + blocker + "'").c_str()), 0);
  TestGame t;
  app::Autosave sink(app::UnfinishedGames(blocker + "/\x1b]0;X\a\nY/darkzone"), std::nullopt);
  t.game.checkpoints = &sink;
  testing_support::queueStartOfGame(t, 2);
  t.term.line("1");
  t.term.line("14");
  t.run();
  EXPECT_NE(t.screenText().find("CURRENT POSITION"), std::string::npos);
  EXPECT_EQ(sink.finish(), std::vector<std::string>{"darkzone: cannot save the game: cannot create " + blocker +
                                                    "/\\x1b]0;X\\x07\\x0aY/darkzone: Not a directory"});
}

}  // namespace
