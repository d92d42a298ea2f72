// darkzone --log run as the real program, its standard input empty and its
// output a pipe: the listing on standard output, a note of damaged lines on
// standard error, one line and exit status 0 without a log, one line and
// exit status 2 when the log cannot be read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "log/log_file.h"
#include "log/log_listing.h"
#include "support/log_records.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string drain(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// The program with `args`, XDG_STATE_HOME set to `state` (unset when empty,
// HOME too), stdin from /dev/null. Standard error goes to a file, so neither
// pipe can fill while the other is read.
Outcome runProgram(const std::string& state, std::vector<std::string> args) {
  TempDir errDir;
  const std::string errPath = errDir.path + "/stderr";
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err, 2);
    close(out[0]);
    if (state.empty()) {
      unsetenv("XDG_STATE_HOME");
      unsetenv("HOME");
    } else {
      setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(DARKZONE_BINARY)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(DARKZONE_BINARY, argv.data());
    _exit(127);
  }
  close(out[1]);
  Outcome r;
  r.out = drain(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.err = testing_support::readFile(errPath);
  return r;
}

TEST(LogProgram, WithoutALogItSaysSoInOneLine) {
  TempDir state;
  const Outcome r = runProgram(state.path, {"--log"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "No game is in the captain's log yet (" + state.path + "/darkzone/log).\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(access((state.path + "/darkzone").c_str(), F_OK), -1);  // listing creates nothing
}

TEST(LogProgram, ListsTheLogThroughAPipeAndNotesDamagedLines) {
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  std::vector<app::LogRecord> records;
  for (int k = 0; k < 3; ++k) {
    app::FinishedGame g = testing_support::sampleGame();
    g.seed = static_cast<std::uint16_t>(100 + k);
    records.push_back(testing_support::recordOf(g));
    ASSERT_TRUE(app::appendToLog(dir, records.back()));
  }
  testing_support::writeFile(app::logPath(dir),
                             testing_support::readFile(app::logPath(dir)) + "DZLOG1\tcut short\n");
  std::vector<const app::LogRecord*> shown;
  for (const app::LogRecord& r : records) shown.push_back(&r);

  struct Case {
    std::vector<std::string> args;
    app::Arguments::LogView view;
  };
  for (const Case& c : {Case{{"--log"}, app::Arguments::LogView::Standard}, Case{{"--log", "all"}, app::Arguments::LogView::All}}) {
    const Outcome r = runProgram(state.path, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, app::formatListing(shown, c.view, 0));
    EXPECT_EQ(r.err, "darkzone: " + app::logPath(dir) + ": 1 line skipped (damaged, or from another release)\n");
  }
  const Outcome daily = runProgram(state.path, {"--log", "daily"});
  EXPECT_EQ(daily.status, 0);
  EXPECT_NE(daily.out.find("No daily game of today"), std::string::npos) << daily.out;
}

TEST(LogProgram, ALogThatCannotBeReadIsOneLineAndStatusTwo) {
  TempDir state;
  ASSERT_EQ(mkdir((state.path + "/darkzone").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((state.path + "/darkzone/log").c_str(), 0700), 0);
  const Outcome unreadable = runProgram(state.path, {"--log"});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err,
            "darkzone: cannot read the captain's log " + state.path + "/darkzone/log: it is not a regular file\n");

  const Outcome nowhere = runProgram("", {"--log"});
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_EQ(nowhere.err, "darkzone: cannot read the captain's log: neither XDG_STATE_HOME nor HOME is set\n");
}

}  // namespace
