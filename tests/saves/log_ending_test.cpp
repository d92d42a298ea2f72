// A game's ending and the removal of its save are one ordered step that the
// next start completes: a kill at any moment of it (or its save put back
// after it was logged) leaves the game logged once and never continued after
// its ending, in the state directory and in
// the real program killed at random moments of its ending; a log held by
// another program holds the game up a second at most and the next start
// logs it; a stop signal while the log is held ends the game at once with
// the terminal handed back whole.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/syscall.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/fd_io.h"
#include "host/files.h"
#include "log/log_file.h"
#include "saves/autosave.h"
#include "saves/resume.h"
#include "saves/unfinished_games.h"
#include "support/log_records.h"
#include "support/program_in_pty.h"
#include "support/state_files.h"
#include "support/test_game.h"
#include "terminal/game_in_pty.h"

namespace {

using app_test::kTitle;
using app_test::Launch;
using app_test::namesIn;
using app_test::ProgramInPty;
using app_test::TempDir;

// The records of the log in `dir` that carry `id`.
std::size_t recordsOf(const std::string& dir, const std::string& id) {
  const app::Result<app::LogContents> log = app::readLog(app::logPath(dir));
  EXPECT_TRUE(log) << log.error();
  std::size_t n = 0;
  if (log)
    for (const app::LogRecord* r : log->records()) n += r->game == id;
  return n;
}

// Whether --resume list shows the one game of the state directory.
bool listed(const app::UnfinishedGames& games) {
  return app::unfinishedGamesList(games).find("There are no unfinished games") == std::string::npos;
}

// The moments of a game's ending, each a step further than the one before,
// as a kill would leave the state directory.
enum class Moment { AtItsLastPrompt, RecordKeptBesideTheSave, SaveGone, RecordInTheLog, Done };

TEST(LogEnding, AKillAtAnyMomentOfTheEndingLeavesTheGameLoggedOnceAndNeverContinued) {
  const struct {
    const char* name;
    Moment moment;
    bool saveBack = false;  // its last save put back afterwards (restored from a copy)
  } cases[] = {
      {"at its last prompt", Moment::AtItsLastPrompt},
      {"its record kept beside its save", Moment::RecordKeptBesideTheSave},
      {"its save gone", Moment::SaveGone},
      {"its record in the log", Moment::RecordInTheLog},
      {"done", Moment::Done},
      {"done, then its save put back", Moment::Done, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir state;
    const std::string dir = state.path + "/darkzone";
    const app::UnfinishedGames games(dir);
    std::string id;
    {
      testing_support::TestGame t;
      app::Autosave autosave(games, std::nullopt);
      t.game.checkpoints = &autosave;
      testing_support::queueStartOfGame(t, 1);
      t.run();
      app::Result<app::GameLock> game = autosave.takeEndedGame();
      ASSERT_TRUE(game) << game.error();
      id = game->id();
      const std::string lastSave = app_test::readFile(games.savePath(id));
      app::FinishedGame ended = testing_support::sampleGame();
      ended.game = id;
      const app::LogRecord record = testing_support::recordOf(ended);
      const std::string line = app::formatLine(record);
      if (c.moment == Moment::RecordKeptBesideTheSave) {
        ASSERT_TRUE(app::writeFileAtomically(games.endingPath(id), line + "\n", dir + "/" + id + ".tmp."));
      }
      if (c.moment >= Moment::SaveGone) {
        ASSERT_TRUE(games.keepEnding(*game, line));
      }
      if (c.moment >= Moment::RecordInTheLog) {
        ASSERT_TRUE(app::appendToLog(dir, record));
      }
      if (c.moment == Moment::Done) games.forget(std::move(*game));
      if (c.saveBack) app_test::writeFile(games.savePath(id), lastSave);
      // The program is killed here: its lock goes with it.
    }
    const bool ended = c.moment != Moment::AtItsLastPrompt;
    // Even before the next start completes it, an ended game is not offered.
    EXPECT_EQ(listed(games), !ended);
    games.tidy();  // the next start
    EXPECT_EQ(listed(games), !ended);
    const app::Result<app::GameToResume> resumed = app::findGameToResume(games, app::Arguments::Resume::First, 0);
    EXPECT_EQ(static_cast<bool>(resumed), !ended);
    EXPECT_EQ(recordsOf(dir, id), ended ? 1u : 0u);
    if (ended) {
      EXPECT_EQ(namesIn(dir), std::vector<std::string>{"log"});
    }
  }
}

// A game at its prompt, left by a closed window: its id.
std::string aGameLeftAtItsPrompt(const std::string& state) {
  app_test::leaveAGameAtItsPrompt(state, 1, "PW");
  const std::vector<std::string> saves = namesIn(state + "/darkzone", ".save");
  EXPECT_EQ(saves.size(), 1u);
  return saves.empty() ? "" : saves[0].substr(0, 16);
}

TEST(LogEnding, AGameKilledAtRandomMomentsOfItsEndingIsLoggedOnceAndNeverContinued) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  std::mt19937 random(27);
  int kills = 0, midway = 0;
  for (int round = 0; round < 8; ++round) {
    const std::string id = aGameLeftAtItsPrompt(state.path);
    ASSERT_FALSE(id.empty());
    // Resumed and self-destructed, killed somewhere in its ending, until a
    // resume finds it over.
    for (int attempt = 0;; ++attempt) {
      ASSERT_LT(attempt, 40) << "the game never ended";
      ProgramInPty p{Launch(state.path, {"--resume"})};
      if (!p.waitFor("COMMAND:?")) {
        EXPECT_EQ(p.finish(), 2) << p.output;
        EXPECT_NE(p.output.find("there is no unfinished game"), std::string::npos) << p.output;
        break;
      }
      p.type("6\n");
      ASSERT_TRUE(p.waitFor("SECRET PASSWORD:?")) << p.output;
      p.type("PW\n");
      // Soon after the password at first, later at each attempt, so the
      // kill falls everywhere in the ending whatever the machine's speed.
      usleep(static_cast<useconds_t>(random() % (400u << std::min(attempt, 10))));
      p.signal(SIGKILL);
      EXPECT_EQ(p.finish(), 128 + SIGKILL);
      ++kills;
      midway += !namesIn(dir, ".end").empty();
      ASSERT_LE(recordsOf(dir, id), 1u) << "logged twice, round " << round;
    }
    ASSERT_EQ(recordsOf(dir, id), 1u) << "round " << round;
  }
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"log"});
  EXPECT_GT(kills, 8);  // some before the ending, so the game was resumed again
  RecordProperty("kills", kills);
  RecordProperty("killed with the record kept and not yet logged", midway);
}

TEST(LogEnding, ALogHeldByAnotherProgramHoldsTheEndingUpASecondAtMostAndTheNextStartLogsIt) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  ASSERT_TRUE(app::appendToLog(dir, testing_support::recordOf(testing_support::sampleGame())));
  std::string id;
  {
    // A listing stuck on a network file system, say.
    const common::Descriptor held(open(app::logPath(dir).c_str(), O_RDONLY));
    ASSERT_EQ(flock(held.get(), LOCK_SH), 0);
    ProgramInPty p{Launch(state.path)};
    ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
    p.type(" 1\nPW\nN\n");
    ASSERT_TRUE(p.waitFor("COMMAND:?")) << p.output;
    id = namesIn(dir, ".save").at(0).substr(0, 16);
    p.type("6\nPW\n");
    const auto typed = pty_support::Clock::now();
    ASSERT_TRUE(p.waitFor("PLAY AGAIN")) << p.output;
    EXPECT_LT(pty_support::Clock::now() - typed, std::chrono::seconds(3));
    p.type("N\n");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_NE(p.output.find("\ndarkzone: another program holds " + app::logPath(dir) +
                            ": the game is logged at the next start\n"),
              std::string::npos)
        << p.output;
    EXPECT_EQ(recordsOf(dir, id), 0u);
    EXPECT_EQ(namesIn(dir, ".save"), std::vector<std::string>{});  // over, all the same
  }
  ProgramInPty next{Launch(state.path)};
  ASSERT_TRUE(next.waitFor(kTitle)) << next.output;
  next.signal(SIGTERM);
  EXPECT_EQ(next.finish(), 128 + SIGTERM);
  EXPECT_EQ(recordsOf(dir, id), 1u);
  EXPECT_EQ(namesIn(dir, ".end"), std::vector<std::string>{});
}

TEST(LogEnding, AStopSignalWhileTheLogIsHeldEndsTheGameAtOnceAndHandsTheTerminalBackWhole) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"--plain"}}) {
    SCOPED_TRACE(args.empty() ? "curses" : "plain");
    TempDir state;
    const std::string dir = state.path + "/darkzone";
    ASSERT_TRUE(app::appendToLog(dir, testing_support::recordOf(testing_support::sampleGame())));
    const common::Descriptor held(open(app::logPath(dir).c_str(), O_RDONLY));
    ASSERT_EQ(flock(held.get(), LOCK_SH), 0);
    pty_support::PtyOptions o;
    o.args = args;
    o.env = {{"XDG_STATE_HOME", state.path}};
    pty_support::GameInPty game(o);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText("Press space bar to continue")) << game.screenText();
    game.send(" 1\rPW\rN\r");
    ASSERT_TRUE(game.waitForText("COMMAND:")) << game.screenText();
    game.send("6\rPW\r");
    // Waiting for the log.
    ASSERT_TRUE(game.waitUntil([&] { return game.waitingIn(SYS_flock); })) << game.screenText();
    kill(game.pid(), SIGTERM);
    EXPECT_EQ(game.waitForExit(900), 128 + SIGTERM);
    EXPECT_EQ(pty_support::modesDiffer(game.modes(), pty_support::freshModes()), "");
    EXPECT_TRUE(game.cursorVisible());
    EXPECT_FALSE(game.altScreen());
    EXPECT_EQ(namesIn(dir, ".end").size(), 1u);  // for the next start
    EXPECT_EQ(namesIn(dir, ".save"), std::vector<std::string>{});
  }
}

}  // namespace
