// Random play, in a size the test suite can afford (the long runs are the
// darkzone_soak tool): one long session with a yes to every play-again
// question, and a few hundred seeded games steered at the enemy. Every game
// must end in an ending the transcript names, the game must say it ended
// that way with the rating it printed, and the command prompt must be
// reached at the same call depth every time.
#include <gtest/gtest.h>

#include "host/instructions.h"
#include "tools/random_player.h"

namespace {

TEST(RandomPlay, ALongSessionKeepsPlayingAtTheSameDepth) {
  app::DocumentFiles document({DARKZONE_SOURCE_DIR "/data"});
  const reliability::SoakResult r = reliability::soak(20000, 11, nullptr, &document);
  EXPECT_EQ(r.commands, 20000);
  EXPECT_EQ(r.lowFrame, r.highFrame);
  EXPECT_GT(r.games, 10);
  EXPECT_EQ(r.exits, 0) << "a game left the program without asking to play again";
  EXPECT_EQ(r.unnamedEndings, 0);
  EXPECT_EQ(r.outcomeMismatches, 0) << r.firstMismatch;
}

TEST(RandomPlay, SeededGamesEachEndInANamedEnding) {
  const reliability::SoakResult r = reliability::campaign(1, 300, 600);
  EXPECT_EQ(r.lowFrame, r.highFrame);
  EXPECT_EQ(r.unnamedEndings, 0);
  long ended = 0;
  for (const auto& [e, n] : r.endings) ended += n;
  EXPECT_EQ(ended, r.games);
  EXPECT_GE(r.endings.size(), 6u);  // victories, losses and catastrophes alike
  EXPECT_GT(r.endings.count(reliability::Ending::Victory), 0u);
  EXPECT_EQ(r.outcomeMismatches, 0) << r.firstMismatch;
  EXPECT_GE(r.saidEndings.size(), 8u);
  EXPECT_EQ(r.saidEndings.count(engine::GameEnd::None), 0u);
}

}  // namespace
