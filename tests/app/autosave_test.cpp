// The autosave: a game saved at a prompt and resumed in a fresh game plays on
// exactly as if it had never stopped; an unfinished game is never lost
// silently; a finished one cannot be resumed; a save that fails never stops
// the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/autosave.h"
#include "app/save_game.h"
#include "support/test_game.h"

namespace {

using testing_support::TestGame;

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/darkzone-autosave-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { (void)std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

bool exists(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0;
}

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
    std::size_t unread = 0;
    {
      TestGame first;
      first.game.seedOverride = static_cast<std::uint16_t>(seed);
      app::Autosave save(dir.path, "");
      CountingSave counting(save, first.term);
      first.game.checkpoints = &counting;
      testing_support::queueStartOfGame(first, 2);
      first.term.type(before);
      first.run();  // the keyboard goes away somewhere after the last prompt
      ASSERT_EQ(save.failure(), "");
      unread = counting.pending;
    }
    std::string error;
    auto bytes = app::readFile(dir.path + "/autosave", error);
    if (!bytes) continue;  // that game ended before the keys ran out: nothing to resume
    TestGame resumed;
    resumed.game.seedOverride = static_cast<std::uint16_t>(seed);
    const app::Result<app::SaveContents> saved = app::decodeSave(*bytes);
    ASSERT_TRUE(saved) << saved.error();
    app::restoreSave(*saved, resumed.game);
    resumed.term.type(before.substr(before.size() - unread) + after);
    resumed.run(engine::Entry::CommandInput);
    EXPECT_EQ(resumed.screenText(), whole.screenText()) << "seed " << seed;
    EXPECT_EQ(resumed.s().rng.state, whole.s().rng.state) << "seed " << seed;
    ++resumedGames;
  }
  EXPECT_GE(resumedGames, 3);
}

TEST(Autosave, ANewGameKeepsAnUnfinishedOneAsPrevAndAFinishedGameIsDeleted) {
  TempDir dir;
  const std::string save = dir.path + "/autosave", prev = dir.path + "/autosave.prev";
  {
    TestGame t;
    app::Autosave sink(dir.path, "");
    t.game.checkpoints = &sink;
    testing_support::queueStartOfGame(t, 1);
    t.run();
  }
  ASSERT_TRUE(exists(save));
  EXPECT_FALSE(exists(prev));
  std::string error;
  const std::string unfinished = *app::readFile(save, error);
  {
    TestGame t;
    app::Autosave sink(dir.path, "");
    t.game.checkpoints = &sink;
    testing_support::queueStartOfGame(t, 2);
    t.run();
    EXPECT_EQ(*app::readFile(prev, error), unfinished);
    sink.gameEnded();  // the new game ends
  }
  EXPECT_FALSE(exists(save));
  EXPECT_TRUE(exists(prev));
}

TEST(Autosave, AFailureToSaveNeverStopsTheGame) {
  // A directory below a plain file cannot be made, even by root.
  TempDir dir;
  const std::string blocker = dir.path + "/file";
  ASSERT_EQ(std::system(("touch '" + blocker + "'").c_str()), 0);
  TestGame t;
  app::Autosave sink(blocker + "/darkzone", "");
  t.game.checkpoints = &sink;
  testing_support::queueStartOfGame(t, 2);
  t.term.line("1");
  t.term.line("14");
  t.run();
  EXPECT_NE(sink.failure(), "");
  EXPECT_NE(t.screenText().find("CURRENT POSITION"), std::string::npos);
}

}  // namespace
