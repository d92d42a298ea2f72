// The program under the faults a real terminal throws at it: stop signals at
// the title, at a half-typed answer and in the middle of a screen; the
// terminal window closed under it (exit status 129, as the hang-up signal);
// the keyboard's input ending at each kind of question. Every time it must
// be gone (within a second, the alarm behind each stop signal sees to it),
// leave the terminal's modes as it found them with the cursor shown, and not
// dump core. The tests wait for the game's end, not for a time: their
// deadlines only catch a game that hangs, on a machine however loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/game_in_pty.h"

namespace {

using pty_support::GameInPty;
using pty_support::PtyOptions;

// Long enough for a loaded machine and a sanitizer build to end any game:
// only a game that hangs takes longer.
constexpr int kHang = 10000;

// The terminal as the game found it: every mode, the cursor shown, the
// normal screen.
void expectModesRestored(const GameInPty& game, const std::string& label) {
  EXPECT_EQ(pty_support::modesDiffer(game.modes(), pty_support::freshModes()), "") << label;
  EXPECT_TRUE(game.cursorVisible()) << label;
  EXPECT_FALSE(game.altScreen()) << label;
}

// The two ways the game takes over a terminal: curses, and the transcript
// that --plain asks for.
struct Backend {
  const char* name;
  std::vector<std::string> args;
};
const Backend kBackends[] = {{"curses", {}}, {"plain", {"--plain"}}};

PtyOptions withBackend(const Backend& b) {
  PtyOptions o;
  o.args = b.args;
  return o;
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
  for (const Backend& backend : kBackends) {
    for (const Stage& stage : stages()) {
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string label = std::string(backend.name) + " " + stage.name + " " + strsignal(sig);
        GameInPty game(withBackend(backend));
        ASSERT_TRUE(game.started()) << label;
        ASSERT_TRUE(stage.reach(game)) << label << "\n" << game.screenText();
        kill(game.pid(), sig);
        EXPECT_EQ(game.waitForExit(kHang), 128 + sig) << label;
        expectModesRestored(game, label);
      }
    }
  }
}

// Every signal whose default would end the program ends the game the same
// way, the terminal handed back.
TEST(TerminalFaults, EveryStopSignalRestoresTheTerminal) {
  // SIGPIPE too, sent by another process (the game's own writes to a pipe
  // nobody reads end it quietly instead: AReaderThatGoesAwayEndsAPipedGame).
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMIN + 7,
                              SIGRTMAX, SIGPIPE};
  for (const Backend& backend : kBackends) {
    for (int sig : signals) {
      const std::string label = std::string(backend.name) + " signal " + std::to_string(sig);
      GameInPty game(withBackend(backend));
      ASSERT_TRUE(game.started()) << label;
      ASSERT_TRUE(toTitle(game)) << label << "\n" << game.screenText();
      kill(game.pid(), sig);
      EXPECT_EQ(game.waitForExit(kHang), 128 + sig) << label;
      expectModesRestored(game, label);
    }
  }
}

// A signal the game was started with ignored (nohup, a supervisor) stays
// ignored, SIGALRM included; a file-size signal is always ignored. The
// others still end the game.
TEST(TerminalFaults, SignalsIgnoredAtStartStayIgnored) {
  PtyOptions o;
  o.ignoredSignals = {SIGHUP, SIGUSR1, SIGALRM};
  GameInPty game(o);
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(toTitle(game)) << game.screenText();
  for (int sig : {SIGHUP, SIGUSR1, SIGALRM, SIGXFSZ}) kill(game.pid(), sig);
  EXPECT_EQ(game.waitForExit(500), -1) << "an ignored signal ended the game";
  game.send(" ");
  EXPECT_TRUE(game.waitForText("DARK ZONE GAME")) << game.screenText();
  kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.waitForExit(kHang), 128 + SIGTERM);
  expectModesRestored(game, "after SIGTERM");
}

// Flow control is off while the game runs: a typed Ctrl-S does not freeze
// its output, and SIGTERM and SIGINT end it as at any other time.
TEST(TerminalFaults, CtrlSDoesNotFreezeTheGame) {
  for (const Backend& backend : kBackends) {
    for (int sig : {SIGTERM, SIGINT}) {
      const std::string label = std::string(backend.name) + " " + strsignal(sig);
      GameInPty game(withBackend(backend));
      ASSERT_TRUE(game.started()) << label;
      ASSERT_TRUE(toTitle(game)) << label;
      game.send(" ");
      ASSERT_TRUE(game.waitForText("ENTER 2")) << label << "\n" << game.screenText();
      EXPECT_FALSE(game.modes().c_iflag & IXON) << label;
      EXPECT_TRUE(game.modes().c_lflag & ISIG) << label;
      game.send("\x13");
      game.send("2");
      EXPECT_TRUE(game.waitForText("? 2")) << label << "\n" << game.screenText();
      kill(game.pid(), sig);
      EXPECT_EQ(game.waitForExit(kHang), 128 + sig) << label;
      expectModesRestored(game, label);
    }
  }
}

// A terminal that takes no more output (a hung connection) leaves the game
// blocked in write(). A stop signal still ends it within a second or so:
// the game gives up its writes, or the alarm behind the signal ends it.
TEST(TerminalFaults, AStopSignalEndsTheGameWhileItsOutputIsBlocked) {
  for (const Backend& backend : kBackends) {
    const std::string label = backend.name;
    GameInPty game(withBackend(backend));
    ASSERT_TRUE(game.started()) << label;
    ASSERT_TRUE(toCommand(game)) << label << "\n" << game.screenText();
    // From here on nothing reads the terminal: screens pile up until the
    // game's writes block.
    const auto end = pty_support::Clock::now() + std::chrono::seconds(20);
    const char* commands[] = {"99\r", "15\r"};
    for (int k = 0; !game.waitingIn(SYS_write) && pty_support::Clock::now() < end; ++k) {
      game.send(commands[k % 2]);
      poll(nullptr, 0, 20);
    }
    ASSERT_TRUE(game.waitingIn(SYS_write)) << label;
    poll(nullptr, 0, 100);
    ASSERT_TRUE(game.waitingIn(SYS_write)) << label;
    kill(game.pid(), SIGTERM);
    EXPECT_EQ(game.waitForExit(kHang, false), 128 + SIGTERM) << label;
    EXPECT_EQ(pty_support::modesDiffer(game.modes(), pty_support::freshModes()), "") << label;
  }
}

// Ctrl-Z stops the game with the terminal as the shell had it; continuing
// it (fg) gives the game its own modes back, flow control still off, and
// it plays on.
TEST(TerminalFaults, CtrlZHandsTheTerminalBackUntilTheGameIsContinued) {
  for (const Backend& backend : kBackends) {
    const std::string label = backend.name;
    PtyOptions o = withBackend(backend);
    o.asJob = true;
    GameInPty game(o);
    ASSERT_TRUE(game.started()) << label;
    ASSERT_TRUE(toTitle(game)) << label << "\n" << game.screenText();
    const termios playing = game.modes();
    EXPECT_FALSE(playing.c_lflag & ICANON) << label;
    EXPECT_FALSE(playing.c_iflag & IXON) << label;
    // Curses ignores Ctrl-Z while it draws a picture: it is typed once the
    // game waits for a key.
    ASSERT_TRUE(game.waitUntil([&] { return game.waitingIn(SYS_ppoll); })) << label;
    game.send("\x1a");
    ASSERT_TRUE(game.waitUntil([&] { return game.stopped(); })) << label;
    EXPECT_EQ(pty_support::modesDiffer(game.modes(), pty_support::freshModes()), "") << label;
    kill(game.pid(), SIGCONT);
    EXPECT_TRUE(game.waitUntil([&] { return !game.stopped() && !(game.modes().c_lflag & ICANON); })) << label;
    EXPECT_EQ(pty_support::modesDiffer(game.modes(), playing), "") << label;
    game.send(" ");
    EXPECT_TRUE(game.waitForText("DARK ZONE GAME")) << label << "\n" << game.screenText();
    game.send("2\r");
    ASSERT_TRUE(game.waitForText("PASSWORD")) << label << "\n" << game.screenText();
    game.send("PW\rN\r6\rPW\r");
    ASSERT_TRUE(game.waitForText("PLAY AGAIN")) << label << "\n" << game.screenText();
    game.send("N\r");
    EXPECT_EQ(game.waitForExit(), 0) << label;
    expectModesRestored(game, label);
  }
}

// A crash (here a fault sent from outside) still hands the terminal back,
// in both backends, and the game dies of it as a crash should.
TEST(TerminalFaults, ACrashHandsTheTerminalBack) {
  for (const Backend& backend : kBackends) {
    for (int sig : {SIGSEGV, SIGABRT}) {
      const std::string label = std::string(backend.name) + " " + strsignal(sig);
      GameInPty game(withBackend(backend));
      ASSERT_TRUE(game.started()) << label;
      ASSERT_TRUE(toTitle(game)) << label;
      kill(game.pid(), sig);
      EXPECT_EQ(game.waitForExit(), 1000 + sig) << label;
      expectModesRestored(game, label);
    }
  }
}

// Whichever the game sees first, its keyboard gone or the kernel's SIGHUP,
// it ends as the hang-up signal ends it.
TEST(TerminalFaults, AWindowClosedUnderTheGameEndsItWithinASecondAsAHangUp) {
  for (const Backend& backend : kBackends) {
    for (const Stage& stage : stages()) {
      const std::string label = std::string(backend.name) + " " + stage.name;
      GameInPty game(withBackend(backend));
      ASSERT_TRUE(game.started()) << label;
      ASSERT_TRUE(stage.reach(game)) << label << "\n" << game.screenText();
      game.hangUp();
      EXPECT_EQ(game.waitForExit(kHang), 128 + SIGHUP) << label;
    }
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
    setenv("DARKZONE_SEED", "3", 1);  // the test's own XDG_STATE_HOME is inherited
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
  const auto end = pty_support::Clock::now() + std::chrono::milliseconds(kHang);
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

// `darkzone | head -3` typed at a terminal: the keyboard is the terminal, the
// transcript goes to head, which leaves after three lines. The game must end
// then rather than go on taking keys nobody sees answered.
TEST(TerminalFaults, AReaderThatGoesAwayEndsAPipedGame) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    setenv("TERM", "xterm-256color", 1);
    setenv("DARKZONE_SEED", "3", 1);
    execl(DARKZONE_BINARY, DARKZONE_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // Read the first three lines, as head does, then go.
  std::string seen;
  const auto end = pty_support::Clock::now() + std::chrono::milliseconds(kHang);
  char c;
  int lines = 0;
  while (lines < 3 && pty_support::Clock::now() < end && read(out[0], &c, 1) == 1) lines += c == '\n';
  close(out[0]);
  EXPECT_EQ(lines, 3);
  // Keys typed after that must not keep a game going unseen.
  (void)!write(master, " 2\r", 4);
  int status = -1;
  const auto stop = pty_support::Clock::now() + std::chrono::milliseconds(kHang);
  while (pty_support::Clock::now() < stop && waitpid(pid, &status, WNOHANG) != pid) {
    char buf[256];
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) (void)!read(master, buf, sizeof buf);
    status = -1;
  }
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(master);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game kept running";
}

}  // namespace
