// The program under the faults a real terminal throws at it: stop signals at
// the title, at a half-typed answer and in the middle of a screen; the
// terminal window closed under it; the keyboard's input ending at each kind
// of question. Every time it must be gone within a second, leave the
// terminal's modes as it found them with the cursor shown, and not dump core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/game_in_pty.h"

namespace {

using pty_support::GameInPty;

// The modes a terminal starts with, to compare with what the game leaves.
termios freshModes() {
  int master = -1, slave = -1;
  termios t{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &t);
    close(master);
    close(slave);
  }
  return t;
}

void expectModesRestored(const GameInPty& game, const std::string& label) {
  const termios before = freshModes(), after = game.modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << label;
  EXPECT_EQ(after.c_iflag, before.c_iflag) << label;
  EXPECT_EQ(after.c_oflag, before.c_oflag) << label;
  EXPECT_TRUE(game.cursorVisible()) << label;
  EXPECT_FALSE(game.altScreen()) << label;
}

// Where the fault strikes: each stage plays the game up to that point.
struct Stage {
  const char* name;
  std::function<bool(GameInPty&)> reach;
};

bool toTitle(GameInPty& g) { return g.waitForText("Press space bar to continue"); }
bool toVersion(GameInPty& g) {
  if (!toTitle(g)) return false;
  g.send(" ");
  if (!g.waitForText("ENTER 2")) return false;
  g.send("2");  // half typed: no Enter yet
  return g.waitForText("? 2");
}
// Title, version and password, up to the question whether to read the
// instructions.
bool toInstructionsQuestion(GameInPty& g) {
  if (!toTitle(g)) return false;
  g.send(" ");
  if (!g.waitForText("ENTER 2")) return false;
  g.send("2\r");
  if (!g.waitForText("PASSWORD")) return false;
  g.send("PW\r");
  return g.waitForText("INSTRUCTIONS");
}
bool toCommand(GameInPty& g) {
  if (!toInstructionsQuestion(g)) return false;
  g.send("N\r");
  return g.waitForText("COMMAND:");
}
bool toPagedInstructions(GameInPty& g) {
  if (!toInstructionsQuestion(g)) return false;
  g.send("Y\r");
  return g.waitForText("Hit the ENTER key");
}
// A command whose screen is still being drawn when the fault comes.
bool midScreen(GameInPty& g) {
  if (!toCommand(g)) return false;
  g.send("99\r");
  return true;
}

const std::vector<Stage>& stages() {
  static const std::vector<Stage> all = {
      {"title", toTitle},
      {"half-typed answer", toVersion},
      {"paged instructions", toPagedInstructions},
      {"drawing a screen", midScreen},
  };
  return all;
}

TEST(TerminalFaults, StopSignalsAnywhereEndTheGameWithinASecondAndRestoreTheTerminal) {
  for (const Stage& stage : stages()) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      const std::string label = std::string(stage.name) + " " + strsignal(sig);
      GameInPty game;
      ASSERT_TRUE(game.started()) << label;
      ASSERT_TRUE(stage.reach(game)) << label << "\n" << game.screenText();
      kill(game.pid(), sig);
      EXPECT_EQ(game.waitForExit(1000), 128 + sig) << label;
      expectModesRestored(game, label);
    }
  }
}

TEST(TerminalFaults, AWindowClosedUnderTheGameEndsItWithinASecond) {
  for (const Stage& stage : stages()) {
    GameInPty game;
    ASSERT_TRUE(game.started()) << stage.name;
    ASSERT_TRUE(stage.reach(game)) << stage.name << "\n" << game.screenText();
    game.hangUp();
    const int status = game.waitForExit(1000);
    EXPECT_TRUE(status == 0 || status == 128 + SIGHUP) << stage.name << " " << status;
  }
}

// The program with its keyboard input from a pipe that ends after `keys`.
struct PipedRun {
  int status = -1;  // exit status, 1000 + signal if it died of one, -1 if it hung
  bool core = false;
};
PipedRun runPiped(const std::string& keys) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(in[1]);
    close(out[0]);
    setenv("DARKZONE_SEED", "3", 1);
    char stateDir[] = "/tmp/darkzone-eof-XXXXXX";
    if (mkdtemp(stateDir)) setenv("XDG_STATE_HOME", stateDir, 1);
    execl(DARKZONE_BINARY, DARKZONE_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  (void)!write(in[1], keys.data(), keys.size());
  close(in[1]);
  // Drain the transcript so the game never blocks on a full pipe.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  PipedRun r;
  const auto end = pty_support::Clock::now() + std::chrono::milliseconds(1000);
  char buf[4096];
  while (pty_support::Clock::now() < end) {
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 1000 + WTERMSIG(st);
      r.core = WIFSIGNALED(st) && WCOREDUMP(st);
      close(out[0]);
      return r;
    }
    poll(nullptr, 0, 10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(out[0]);
  return r;
}

TEST(TerminalFaults, InputEndingAtEachKindOfQuestionEndsTheGameQuietly) {
  const struct {
    const char* question;
    std::string keys;
  } cases[] = {
      {"title's space bar", ""},
      {"version (a number)", " "},
      {"password (a text)", " 2\n"},
      {"half-typed password", " 2\nPW"},
      {"instructions (yes or no)", " 2\nPW\n"},
      {"paused instructions", " 2\nPW\nY\n"},
      {"command", " 2\nPW\nN\n"},
      {"course", " 2\nPW\nN\n0\n"},
      {"warp factor", " 2\nPW\nN\n0\n1\n"},
      {"phaser units", " 2\nPW\nN\n3\n"},
      {"self-destruct password", " 2\nPW\nN\n6\n"},
      {"reconsider abandoning", " 2\nPW\nN\n7\n"},
      {"play again", " 2\nPW\nN\n6\nPW\n"},
  };
  for (const auto& c : cases) {
    const PipedRun r = runPiped(c.keys);
    EXPECT_EQ(r.status, 0) << c.question;
    EXPECT_FALSE(r.core) << c.question;
  }
}

}  // namespace
