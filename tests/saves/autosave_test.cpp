// The autosave: keys typed ahead are played before the game saves, and then
// one save holds the latest prompt; a game saved at a prompt and resumed in a
// fresh game plays on exactly as if it had never stopped; a game that ends
// leaves nothing behind and the next game of the run is a new one; a save
// that fails never stops the game and is reported once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/files.h"
#include "saves/autosave.h"
#include "saves/resume.h"
#include "saves/save_game.h"
#include "support/state_files.h"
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
  void beforeWait() override { inner_.beforeWait(); }
  void gameEnded() override { inner_.gameEnded(); }
  std::size_t pending = 0;

 private:
  app::Autosave& inner_;
  terminal::ScriptedTerminal& term_;
};

// Passes everything on to the autosave and counts the saves it writes: the
// save file is read after every call, and each change of it is one save. It
// also keeps the save a game would have at its latest prompt.
class SaveWatcher : public engine::CheckpointSink {
 public:
  explicit SaveWatcher(app::Autosave& inner) : inner_(inner) {}
  void checkpoint(const engine::Game& g) override {
    latestPrompt = app::encodeSave(g);
    inner_.checkpoint(g);
    look();
  }
  void beforeWait() override {
    inner_.beforeWait();
    look();
  }
  void gameEnded() override { inner_.gameEnded(); }
  int saves = 0;
  int savesNotOfTheLatestPrompt = 0;
  std::string latestPrompt, saved;

 private:
  void look() {
    const std::string path = inner_.savePath();
    const std::string now = path.empty() ? "" : app_test::readFile(path);
    if (now == saved) return;
    ++saves;
    if (now != latestPrompt) ++savesNotOfTheLatestPrompt;
    saved = now;
  }
  app::Autosave& inner_;
};

TEST(Autosave, KeysTypedAheadArePlayedFirstThenOneSaveHoldsTheLatestPrompt) {
  TempDir dir;
  const app::UnfinishedGames games(dir.path);
  TestGame t;
  app::Autosave autosave(games, std::nullopt);
  SaveWatcher watcher(autosave);
  t.game.checkpoints = &watcher;
  // A paste: the start of a game and a thousand commands.
  testing_support::queueStartOfGame(t, 2);
  const char* const mix[] = {"1", "14", "15", "98", "97"};
  for (int k = 0; k < 1000; ++k) t.term.line(mix[k % 5]);
  t.term.pause();
  // A player typing one command at a time: each prompt is saved.
  for (int k = 0; k < 3; ++k) {
    t.term.line("14");
    t.term.pause();
  }
  // A paste that ends at another question: the prompt before that question's
  // command is the one saved, which is where a resumed game goes on.
  t.term.type("15\n0\n");
  t.run();
  ASSERT_NE(t.screenText().find("COURSE (1-8.9999):?"), std::string::npos) << t.screenText();
  EXPECT_EQ(watcher.saves, 1 + 3 + 1);
  EXPECT_EQ(watcher.savesNotOfTheLatestPrompt, 0);
  const app::Result<app::SaveContents> last = app::decodeSave(watcher.saved);
  ASSERT_TRUE(last) << last.error();
  const std::string& keys = last->keys.bytes();
  EXPECT_EQ(keys.substr(keys.size() - 9), "14\r14\r15\r");
  EXPECT_EQ(autosave.finish(), std::vector<std::string>{});
  EXPECT_EQ(watcher.saves, 5) << "nothing was left to save at exit";
}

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
