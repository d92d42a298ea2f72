// The real program saves at every prompt: a game cut off by a hang-up goes on
// with `darkzone --resume` exactly where it was, and a new game started over
// an unfinished one keeps that one for `darkzone --resume prev`.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Starts the built program as a child process on pipes, types keys into it and compares its output
// between runs. The state directory is all that passes from one run to the next, so a run must be
// finished before another resumes from what it saved. Within a run the order is type, then
// endInput or a signal, then finish, which collects the remaining output and the exit status.
class TempState {
 public:
  TempState() {
    char tmpl[] = "/tmp/darkzone-resume-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  ~TempState() { (void)std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
};

// The program on pipes (the plain transcript), with its own state directory.
class Program {
 public:
  Program(const std::string& state, std::vector<std::string> args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      // Error messages share the pipe with the transcript, so output holds both; the refused
      // resumes below match it in full.
      dup2(out[1], 2);
      // With this write end left open, the child would itself keep its input open and never see
      // the end of it.
      close(in[1]);
      close(out[0]);
      setenv("XDG_STATE_HOME", state.c_str(), 1);
      // A fixed seed lets two separate runs given the same keys be compared text for text.
      setenv("DARKZONE_SEED", "7", 1);
      std::vector<char*> argv{const_cast<char*>(DARKZONE_BINARY)};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(DARKZONE_BINARY, argv.data());
      // Reached only when execv fails: _exit skips the exit handlers and buffers copied from the
      // test, and finish() then reports 127.
      _exit(127);
    }
    close(in[0]);
    // The child must hold the only write end, or finish() would never read the end of the output.
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Program() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // A status below 0 means finish() has not reaped the child, as when an ASSERT left the test
    // early. Once reaped, its pid may belong to another process and must not be signalled.
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void type(const std::string& keys) { (void)!write(in_, keys.data(), keys.size()); }
  void endInput() {
    close(in_);
    in_ = -1;
  }
  // Read output until `text` has appeared `times` times (or 5 s pass).
  bool waitFor(const std::string& text, int times = 1) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (count(text) < times) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[4096];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return count(text) >= times;
        output.append(buf, static_cast<std::size_t>(n));
      }
    }
    return true;
  }
  // Drains the output before waiting, since a child blocked on a full pipe would never exit. There
  // is no time limit, so the program must already have a reason to end.
  int finish() {
    char buf[4096];
    for (ssize_t n; (n = read(out_, buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    int ws = 0;
    waitpid(pid_, &ws, 0);
    status_ = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    return status_;
  }
  void signal(int sig) { kill(pid_, sig); }
  std::string output;

 private:
  int count(const std::string& text) const {
    int n = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
  }
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  int status_ = -1;
};

std::string after(const std::string& text, const std::string& mark) {
  const std::size_t at = text.rfind(mark);
  return at == std::string::npos ? std::string() : text.substr(at);
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(ResumeProgram, AGameCutOffByAHangUpGoesOnWhereItWas) {
  TempState state;
  std::string whole;
  {
    TempState other;
    Program p(other.dir, {});
    p.type(" 2\nSECRET\nN\n1\n3\n250\n14\n");
    p.endInput();
    ASSERT_EQ(p.finish(), 0);
    whole = p.output;
  }
  {
    Program p(state.dir, {});
    p.type(" 2\nSECRET\nN\n1\n");
    // The second prompt shows that command 1 has been answered, so the hang-up comes between two
    // commands.
    ASSERT_TRUE(p.waitFor("COMMAND:? ", 2)) << p.output;
    p.signal(SIGHUP);
    EXPECT_EQ(p.finish(), 128 + SIGHUP);
  }
  ASSERT_TRUE(exists(state.dir + "/darkzone/autosave"));
  Program resumed(state.dir, {"--resume"});
  resumed.type("3\n250\n14\n");
  resumed.endInput();
  EXPECT_EQ(resumed.finish(), 0);
  // The saved screen comes first, then the same play as the whole game's.
  EXPECT_NE(resumed.output.find("ENERGY SHEILDS   DOWN, 3000"), std::string::npos) << resumed.output;
  EXPECT_EQ(after(resumed.output, "COMMAND:? 3"), after(whole, "COMMAND:? 3"));
  // Two texts without the mark would both give an empty string and compare equal; this shows there
  // was something to compare.
  EXPECT_NE(after(whole, "COMMAND:? 3").find("CURRENT POSITION"), std::string::npos) << whole;
}

TEST(ResumeProgram, ANewGameKeepsTheUnfinishedOneForResumePrev) {
  TempState state;
  {
    Program p(state.dir, {});
    p.type(" 1\nSECRET\nN\n14\n");
    // Input runs out at the prompt: the program exits with 0, but the game stays unfinished.
    p.endInput();
    ASSERT_EQ(p.finish(), 0);
  }
  {
    Program p(state.dir, {});
    p.type(" 2\nOTHER\nN\n");
    p.endInput();
    ASSERT_EQ(p.finish(), 0);
  }
  ASSERT_TRUE(exists(state.dir + "/darkzone/autosave.prev"));
  Program prev(state.dir, {"--resume", "prev"});
  prev.type("14\n");
  prev.endInput();
  EXPECT_EQ(prev.finish(), 0);
  EXPECT_NE(prev.output.find("CURRENT POSITION"), std::string::npos) << prev.output;
}

TEST(ResumeProgram, AFinishedGameCannotBeResumedAndADamagedSaveIsRefused) {
  TempState state;
  {
    Program p(state.dir, {});
    p.type(" 2\nSECRET\nN\n6\nSECRET\nN\n");  // self-destruct, then no new game
    p.endInput();
    ASSERT_EQ(p.finish(), 0);
    ASSERT_NE(p.output.find("AVE ATQUE VALE"), std::string::npos) << p.output;
  }
  EXPECT_FALSE(exists(state.dir + "/darkzone/autosave"));
  Program none(state.dir, {"--resume"});
  none.endInput();
  EXPECT_EQ(none.finish(), 2);
  EXPECT_EQ(none.output, "darkzone: cannot resume from " + state.dir +
                             "/darkzone/autosave: there is no saved game\n");

  // The shell makes the file but not its directory, which the finished game must have left in
  // place.
  ASSERT_EQ(std::system(("printf 'DZSAVE junk' > '" + state.dir + "/darkzone/autosave'").c_str()), 0);
  Program damaged(state.dir, {"--resume"});
  damaged.endInput();
  EXPECT_EQ(damaged.finish(), 2);
  EXPECT_EQ(damaged.output, "darkzone: cannot resume from " + state.dir +
                                "/darkzone/autosave: not a DARK ZONE saved game\n");
}

}  // namespace
