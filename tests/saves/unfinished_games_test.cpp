// The unfinished games of one state directory: each game's files are its own
// (two games side by side never touch each other's save, one that ends
// deletes only its own files), only the latest ten are kept and never one
// being played, the old layout's saves are taken over without loss, and
// what killed games left behind is cleared once nobody holds it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "host/files.h"
#include "saves/autosave.h"
#include "saves/unfinished_games.h"
#include "support/state_files.h"
#include "support/test_game.h"

namespace {

using app::UnfinishedGames;
using app_test::TempDir;
using app_test::readFile;
using app_test::setTime;
using app_test::writeFile;
using app_test::namesIn;
using testing_support::TestGame;

// A game played on the scripted backend up to its first prompt, saving
// through `sink`.
void playToPrompt(TestGame& t, engine::CheckpointSink& sink, int version) {
  t.game.checkpoints = &sink;
  testing_support::queueStartOfGame(t, version);
  t.run();
}

TEST(UnfinishedGames, TwoGamesSideBySideKeepTheirOwnSavesAndAnEndingGameDeletesOnlyItsOwn) {
  TempDir state;
  const UnfinishedGames games(state.path + "/darkzone");
  TestGame a, b;
  app::Autosave saveA(games, std::nullopt), saveB(games, std::nullopt);
  playToPrompt(a, saveA, 1);
  playToPrompt(b, saveB, 2);
  ASSERT_NE(saveA.savePath(), saveB.savePath());
  const std::string bytesA = readFile(saveA.savePath()), bytesB = readFile(saveB.savePath());
  EXPECT_NE(bytesA, bytesB);
  // Both are listed, each held by its own program.
  const std::vector<app::UnfinishedGame> listed = games.list();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].path, saveB.savePath());
  EXPECT_TRUE(listed[0].playedElsewhere && listed[1].playedElsewhere);
  EXPECT_FALSE(games.claim(listed[1]));

  // A saves again and then ends: B's save is as B wrote it.
  saveA.checkpoint(a.game);
  const std::string pathB = saveB.savePath();
  saveA.gameEnded();
  EXPECT_EQ(readFile(pathB), bytesB);
  const std::string idB = pathB.substr(pathB.rfind('/') + 1, 16);
  EXPECT_EQ(namesIn(games.dir()), (std::vector<std::string>{idB + ".lock", idB + ".save"}));
  EXPECT_EQ(saveB.finish(), (std::vector<std::string>{}));
  EXPECT_EQ(saveA.finish(), (std::vector<std::string>{
                                "darkzone: 1 other unfinished game is saved; darkzone --resume list shows them"}));
  // Once B's program has gone, B is free to resume.
  ASSERT_EQ(games.list().size(), 1u);
  EXPECT_FALSE(games.list()[0].playedElsewhere);
  EXPECT_TRUE(games.claim(games.list()[0]));
}

TEST(UnfinishedGames, ANewGameKeepsTheLatestTenAndNeverRemovesOneBeingPlayed) {
  TempDir state;
  const UnfinishedGames games(state.path + "/darkzone");
  // Eleven older games, the oldest of them still being played elsewhere.
  std::vector<std::string> ids;
  std::optional<app::GameLock> playedElsewhere;
  for (int k = 0; k < 11; ++k) {
    app::Result<app::GameLock> g = games.startGame();
    ASSERT_TRUE(g) << g.error();
    ASSERT_TRUE(games.save(*g, "game " + std::to_string(k)));
    setTime(games.savePath(g->id()), 1000000 + k * 60);
    ids.push_back(g->id());
    if (k == 0) playedElsewhere = std::move(*g);
    else games.release(std::move(*g));
  }
  TestGame t;
  app::Autosave sink(games, std::nullopt);
  playToPrompt(t, sink, 2);
  // The new one and the latest nine stay, the oldest is played and stays
  // too; the one after it goes, and that is said in one line.
  const std::vector<std::string> after = namesIn(games.dir());
  for (int k = 0; k < 11; ++k)
    EXPECT_EQ(std::count(after.begin(), after.end(), ids[k] + ".save"), k == 1 ? 0 : 1) << k;
  std::vector<std::string> lines = sink.finish();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "darkzone: removed the game saved " + app::savedWhen(timespec{1000060, 0}) +
                          ": only the latest ten are kept");
  EXPECT_EQ(lines[1], "darkzone: 10 other unfinished games are saved; darkzone --resume list shows them");
}

TEST(UnfinishedGames, TheOldLayoutIsTakenOverWithoutLossAndLeftoversOfDeadGamesAreCleared) {
  TempDir state;
  const UnfinishedGames games(state.path + "/darkzone");
  ASSERT_TRUE(app::makeDirectories(games.dir()));
  const std::string d = games.dir() + "/";
  writeFile(d + "autosave", "newer game");
  writeFile(d + "autosave.prev", "older game");
  setTime(d + "autosave", 2000000);
  setTime(d + "autosave.prev", 1000000);
  writeFile(d + "autosave.tmp.4242", "half a save");  // the old layout's, left by a killed game
  // A game still being played, in the middle of writing its save.
  app::Result<app::GameLock> running = games.startGame();
  ASSERT_TRUE(running);
  const std::string runningId = running->id();
  writeFile(d + runningId + ".tmp.abcdef", "being written");
  // A game killed while it wrote, and one killed before it first saved.
  writeFile(d + "0123456789abcdef.save", "killed game");
  writeFile(d + "0123456789abcdef.lock", "");
  writeFile(d + "0123456789abcdef.tmp.XyZ123", "partial");
  writeFile(d + "fedcba9876543210.lock", "");
  writeFile(d + "notes.txt", "the player's own");

  // Before an interactive start the old saves are listed as they are.
  std::vector<app::UnfinishedGame> listed = games.list();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1].path, d + "autosave");
  EXPECT_EQ(listed[2].path, d + "autosave.prev");

  games.tidy();
  listed = games.list();
  ASSERT_EQ(listed.size(), 3u);
  // Same order, same times, same bytes, now games of their own.
  EXPECT_EQ(readFile(listed[0].path), "killed game");
  EXPECT_EQ(readFile(listed[1].path), "newer game");
  EXPECT_EQ(readFile(listed[2].path), "older game");
  EXPECT_EQ(listed[1].savedAt.tv_sec, 2000000);
  for (const app::UnfinishedGame& g : listed) EXPECT_EQ(g.path, games.savePath(g.id));
  const std::vector<std::string> after = namesIn(games.dir());
  for (const char* gone : {"autosave", "autosave.prev", "autosave.tmp.4242", "0123456789abcdef.tmp.XyZ123",
                           "fedcba9876543210.lock"})
    EXPECT_EQ(std::count(after.begin(), after.end(), gone), 0) << gone;
  for (const std::string& kept : {runningId + ".tmp.abcdef", runningId + ".lock", std::string("notes.txt"),
                                 std::string("0123456789abcdef.lock")})
    EXPECT_EQ(std::count(after.begin(), after.end(), kept), 1) << kept;
}

TEST(UnfinishedGames, ASaveIsWrittenPrivatelyAndNeverThroughALinkOrIntoAPipe) {
  TempDir state;
  const UnfinishedGames games(state.path + "/darkzone");
  app::Result<app::GameLock> g = games.startGame();
  ASSERT_TRUE(g);
  ASSERT_TRUE(games.save(*g, "first"));
  struct stat st {};
  ASSERT_EQ(stat(games.savePath(g->id()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(stat(games.dir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Reading: a pipe, a link and a directory named like a save are refused at
  // once, and so is a file larger than any save.
  const std::string d = games.dir() + "/";
  ASSERT_EQ(mkfifo((d + "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink(games.savePath(g->id()).c_str(), (d + "link").c_str()), 0);
  writeFile(d + "large", std::string(1000, 'x'));
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {{"pipe", "it is not a regular file"}, {"link", "it is a symbolic link"},
               {"", "it is not a regular file"}, {"large", "it is too large"},
               {"missing", "No such file or directory"}};
  for (const Case& c : cases) {
    const app::Result<std::string> r = app::readFile(d + c.name, 999);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error(), c.why) << c.name;
  }
  EXPECT_EQ(*app::readFile(games.savePath(g->id()), 999), "first");
}

}  // namespace
