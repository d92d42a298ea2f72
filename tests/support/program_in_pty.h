// The real program on a pseudo-terminal of its own, the way a player runs it,
// for the tests of saved games: standard input is a terminal, so the game
// saves; TERM=dumb gives the plain transcript, so what it shows can be read
// as text. Every wait ends as soon as what it waits for has happened.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/columns.h"
#include "support/other_user.h"
#include "support/state_files.h"

namespace app_test {

// In a child process: becomes the program (`program`, a copy of it another
// user can reach, or the build's own) with `args`.
[[noreturn]] inline void execProgram(std::vector<std::string> args, std::string program = DARKZONE_BINARY) {
  std::vector<char*> argv{program.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// How many times `part` stands in `text`, overlapping ones included.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Launch {
  explicit Launch(std::string state, std::vector<std::string> arguments = {}, std::string seedValue = "7")
      : args(std::move(arguments)), stateHome(std::move(state)), seed(std::move(seedValue)) {}
  std::vector<std::string> args;
  std::string stateHome;      // XDG_STATE_HOME
  std::string seed = "7";     // DARKZONE_SEED
  std::string cwd;            // "" leaves the test's own
  long fileSizeLimit = -1;    // RLIMIT_FSIZE in bytes; SIGXFSZ is then ignored
  long addressSpaceLimit = -1;  // RLIMIT_AS in bytes
  // Run as another user when the test runs as root, so file modes apply
  // (the test skips first where there is none: testing_support::noOtherUser).
  bool unprivileged = false;
  std::vector<std::pair<std::string, std::string>> env;  // more variables
  std::vector<int> closedFds;                             // standard descriptors it starts without
  // Run in the test once the program's process exists, before it starts.
  std::function<void(pid_t)> beforeStart;
};

class ProgramInPty {
 public:
  explicit ProgramInPty(const Launch& launch) {
    std::string program = DARKZONE_BINARY;
    if (launch.unprivileged && geteuid() == 0) {
      reachable_ = std::make_unique<testing_support::ReachableProgram>(program);
      program = reachable_->path;
    }
    int go[2];
    if (pipe(go) != 0) return;
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      close(go[1]);
      char ready;
      (void)!read(go[0], &ready, 1);
      setenv("TERM", "dumb", 1);
      setenv("XDG_STATE_HOME", launch.stateHome.c_str(), 1);
      setenv("DARKZONE_SEED", launch.seed.c_str(), 1);
      for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
      if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(126);
      if (launch.unprivileged && !testing_support::becomeOtherUser()) _exit(125);
      if (launch.addressSpaceLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(launch.addressSpaceLimit), static_cast<rlim_t>(launch.addressSpaceLimit)};
        setrlimit(RLIMIT_AS, &limit);
      }
      if (launch.fileSizeLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit), static_cast<rlim_t>(launch.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
      }
      for (int fd : launch.closedFds) close(fd);
      execProgram(launch.args, program);
    }
    close(go[0]);
    if (pid_ > 0 && launch.beforeStart) launch.beforeStart(pid_);
    (void)!write(go[1], "g", 1);
    close(go[1]);
  }
  ~ProgramInPty() {
    if (pid_ > 0 && status_ == kRunning) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  ProgramInPty(const ProgramInPty&) = delete;
  ProgramInPty& operator=(const ProgramInPty&) = delete;

  pid_t pid() const { return pid_; }
  void type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
  void signal(int sig) { kill(pid_, sig); }
  // The player's window goes away.
  void hangUp() {
    close(master_);
    master_ = -1;
  }

  // Read until `text` has appeared `times` times in all, or `ms` pass.
  bool waitFor(const std::string& text, int times = 1, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (count(text) < times) {
      if (std::chrono::steady_clock::now() > end || !pump(50)) return count(text) >= times;
    }
    return true;
  }

  // Wait for the program to end: its exit status (128 + n after signal n),
  // or -1 when it is still running after `ms`.
  int finish(int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (status_ == kRunning && std::chrono::steady_clock::now() < end) {
      int ws = 0;
      if (waitpid(pid_, &ws, WNOHANG) == pid_) {
        status_ = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        while (pump(0)) {
        }
        break;
      }
      if (!pump(20)) poll(nullptr, 0, 5);
    }
    if (status_ != kRunning) expectMessagesFit();
    return status_ == kRunning ? -1 : status_;
  }

  std::string output;  // everything shown so far, carriage returns dropped

 private:
  static constexpr int kRunning = -1;

  // The program's own lines (its messages at exit) fit a terminal, apart
  // from the paths they quote.
  void expectMessagesFit() const {
    std::string messages;
    for (std::size_t at = output.find("darkzone: "); at != std::string::npos; at = output.find("darkzone: ", at + 1))
      if (at == 0 || output[at - 1] == '\n') messages += output.substr(at, output.find('\n', at) - at) + "\n";
    EXPECT_EQ(testing_support::linesPastColumn80(messages), "");
  }

  // Take in what the program writes within `ms`: false when nothing came
  // and, for a wait of 0, nothing more is waiting.
  bool pump(int ms) {
    if (master_ < 0) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return ms > 0;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t k = 0; k < n; ++k)
      if (buf[k] != '\r') output += buf[k];
    return true;
  }
  int count(const std::string& text) const { return static_cast<int>(occurrences(output, text)); }

  std::unique_ptr<testing_support::ReachableProgram> reachable_;  // the copy another user runs
  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = kRunning;
};

constexpr const char* kTitle = "Press space bar to continue";

// A closed window ends the game as the hang-up signal does, whichever the
// game sees first: its keyboard gone, or the signal.
inline void expectHungUp(ProgramInPty& p) { EXPECT_EQ(p.finish(), 128 + SIGHUP); }

// A new game at a terminal played up to its first prompt (seed 7, the given
// version and password), then the window closed: its save stays behind.
inline void leaveAGameAtItsPrompt(const std::string& state, int version, const std::string& password) {
  ProgramInPty p{Launch(state)};
  ASSERT_TRUE(p.waitFor(kTitle)) << p.output;
  p.type(" " + std::to_string(version) + "\n" + password + "\nN\n");
  ASSERT_TRUE(p.waitFor("COMMAND:?")) << p.output;
  p.hangUp();
  expectHungUp(p);
}

// A game of some 30 typed lines played at a terminal and logged, ending in
// "ENTROPY OF PATHFINDER MAXIMIZED": its transcript up to the play-again
// question, which a replay leaves out, and the blank rows before that
// question, which only the question brings out.
inline std::string playALoggedGame(const std::string& state) {
  ProgramInPty p{Launch(state)};
  EXPECT_TRUE(p.waitFor(kTitle)) << p.output;
  std::string keys = " 2\nPW\nN\n";
  for (int k = 0; k < 24; ++k) keys += k % 2 ? "1\n" : "14\n";
  keys += "6\nPX\n6\nPW\n";
  p.type(keys);
  EXPECT_TRUE(p.waitFor("PLAY AGAIN")) << p.output;
  p.type("N\n");
  EXPECT_EQ(p.finish(), 0);
  std::string shown = p.output.substr(0, p.output.find("  DO YOU WISH TO PLAY AGAIN"));
  while (shown.size() > 1 && shown[shown.size() - 2] == '\n') shown.pop_back();
  return shown;
}

// Every file under `dir`, its name and then its bytes.
inline std::vector<std::string> filesUnder(const std::string& dir) {
  std::vector<std::string> out = namesIn(dir);
  for (std::string& name : out) name += " " + readFile(dir + "/" + name);
  return out;
}

// Games played to their ends in one run, each to the self-destruct at its
// first command, answering yes to play again between them: the program's
// exit status.
inline int playShortGames(ProgramInPty& p, int games) {
  for (int g = 1; g <= games; ++g) {
    EXPECT_TRUE(p.waitFor(kTitle, g)) << p.output;
    p.type(" 1\nPW\nN\n6\nPW\n");
    EXPECT_TRUE(p.waitFor("PLAY AGAIN", g)) << p.output;
    p.type(g < games ? "Y\n" : "N\n");
  }
  return p.finish();
}

// The program with its input and output in pipes: the exit status (128 + n
// when signal n ended it), standard output and standard error. An empty
// `state` leaves neither XDG_STATE_HOME nor HOME set.
struct Piped {
  int status = -1;
  std::string out, err;
};
// Where standard output goes: to be read back, into a full disk, or into a
// pipe whose reader has gone before the program starts (both leave `out`
// empty).
enum class Output { Kept, FullDisk, ReaderGone };
struct PipedOptions {
  long addressSpaceLimit = -1;  // RLIMIT_AS in bytes (-1: none)
  Output output = Output::Kept;
};
inline Piped runPiped(const std::string& state, std::vector<std::string> args, const std::string& keys,
                      const PipedOptions& options = {}) {
  TempDir io;
  writeFile(io.path + "/keys", keys);
  int gone[2] = {-1, -1};
  if (options.output == Output::ReaderGone) {
    if (pipe(gone) != 0) return {};
    close(gone[0]);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open((io.path + "/keys").c_str(), O_RDONLY);
    const int out = options.output == Output::FullDisk     ? open("/dev/full", O_WRONLY)
                    : options.output == Output::ReaderGone ? gone[1]
                                                           : open((io.path + "/out").c_str(), O_WRONLY | O_CREAT, 0600);
    const int err = open((io.path + "/err").c_str(), O_WRONLY | O_CREAT, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (state.empty()) {
      unsetenv("XDG_STATE_HOME");
      unsetenv("HOME");
    } else {
      setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    setenv("DARKZONE_SEED", "7", 1);
    if (options.addressSpaceLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.addressSpaceLimit),
                         static_cast<rlim_t>(options.addressSpaceLimit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    execProgram(std::move(args));
  }
  if (gone[1] >= 0) close(gone[1]);
  int ws = 0;
  waitpid(pid, &ws, 0);
  Piped r{WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws), readFile(io.path + "/out"),
          readFile(io.path + "/err")};
  // Whatever the program prints fits a terminal, apart from the paths.
  EXPECT_EQ(testing_support::linesPastColumn80(r.out + r.err), "");
  return r;
}

}  // namespace app_test
