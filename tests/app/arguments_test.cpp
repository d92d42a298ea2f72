// The command line: what each argument list asks for, what the program
// prints and the status it exits with, and where the document is looked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/document_dirs.h"

namespace {

using Action = app::Arguments::Action;
using Resume = app::Arguments::Resume;

// Runs each row through parseArguments and compares the action, the resume choice and the error
// text. Options match exactly, so "-h" and "--HELP" are refused, and an empty argument is still an
// argument, refused as ''. A refused list resumes nothing, even when it begins with --resume.
TEST(Arguments, EachListAsksForOneThing) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    Resume resume;
    const char* unknown;  // the argument a usage error names
  } cases[] = {
      {{}, Action::Play, Resume::None, nullptr},
      {{"--help"}, Action::Help, Resume::None, nullptr},
      {{"--version"}, Action::Version, Resume::None, nullptr},
      {{"--resume"}, Action::Play, Resume::Latest, nullptr},
      {{"--resume", "prev"}, Action::Play, Resume::Previous, nullptr},
      {{"--resume", "last"}, Action::UsageError, Resume::None, "'last'"},
      {{"--resume", "prev", "x"}, Action::UsageError, Resume::None, "'x'"},
      {{"--help", "--version"}, Action::UsageError, Resume::None, "'--version'"},
      {{"--version", "x"}, Action::UsageError, Resume::None, "'x'"},
      {{"-h"}, Action::UsageError, Resume::None, "'-h'"},
      {{"--HELP"}, Action::UsageError, Resume::None, "'--HELP'"},
      {{"prev"}, Action::UsageError, Resume::None, "'prev'"},
      {{""}, Action::UsageError, Resume::None, "''"},
      {{"\x1b[2J"}, Action::UsageError, Resume::None, "'?[2J'"},
  };
  for (const Case& c : cases) {
    // The program's name takes the first place, as in a real argv. No null pointer ends the list,
    // so parsing has to stop at argc.
    std::vector<const char*> argv{"darkzone"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    const app::Arguments a = app::parseArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(a.action, c.action) << label;
    EXPECT_EQ(a.resume, c.resume) << label;
    if (c.unknown) {
      // The table's text carries its own quotes: for --resume last the message names 'last'. The
      // escape byte of the last row must come out as '?', so an argument cannot send control
      // sequences to the terminal.
      EXPECT_EQ(a.error, std::string("darkzone: unknown argument ") + c.unknown + "; " + app::kUsage);
      EXPECT_EQ(a.error.find('\n'), std::string::npos);
    } else {
      EXPECT_TRUE(a.error.empty()) << label;
    }
  }
}

struct Outcome {
  // Stays -1 when the pipes cannot be made, a value no normal exit gives.
  int status = -1;
  std::string out, err;
};

// The real program with `args`, its input at end, its output in pipes.
Outcome runProgram(std::vector<const char*> args) {
  int out[2], err[2];
  Outcome r;
  if (pipe(out) != 0 || pipe(err) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // With its input at end, a program that tries to read gets end of file instead of waiting on
    // the tester's keyboard.
    std::freopen("/dev/null", "r", stdin);
    args.insert(args.begin(), DARKZONE_BINARY);
    args.push_back(nullptr);
    execv(DARKZONE_BINARY, const_cast<char* const*>(args.data()));
    // Reached only if execv fails; _exit leaves without flushing output buffers copied from the
    // test process or running its exit handlers.
    _exit(127);
  }
  // The parent's write ends must go before the reading starts: while one is open, read never
  // reports end of file and drain would wait forever.
  close(out[1]);
  close(err[1]);
  auto drain = [](int fd, std::string& into) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) into.append(buf, static_cast<std::size_t>(n));
    close(fd);
  };
  drain(out[0], r.out);
  drain(err[0], r.err);
  int ws = 0;
  // Waits only after both pipes are drained, as a child blocked on a full pipe would never exit.
  waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  return r;
}

TEST(Arguments, TheProgramAnswersAndExitsBeforeAnyGame) {
  const Outcome help = runProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, app::helpText());
  EXPECT_NE(help.out.find("--resume [prev]  continue the last unfinished game (or the one before it)"),
            std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome version = runProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "darkzone " DARKZONE_VERSION "\n");

  const Outcome bad = runProgram({"--bogus"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, std::string("darkzone: unknown argument '--bogus'; ") + app::kUsage + "\n");

  // Nothing to resume: one line naming the file, and no game.
  const Outcome resume = runProgram({"--resume", "prev"});
  EXPECT_EQ(resume.status, 2);
  EXPECT_EQ(resume.out, "");
  // The child inherits this process's environment, so the expected path comes from the same
  // variable; a null from getenv must not reach std::string.
  const std::string dir = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  EXPECT_EQ(resume.err, "darkzone: cannot resume from " + dir +
                            "/darkzone/autosave.prev: there is no saved game\n");
}

// The relative directory is resolved from the program's own: /opt/dz/games with
// ../share/games/darkzone gives /opt/dz/share/games/darkzone. In the second case that yields
// /usr/share/games/darkzone, which equals the compiled directory once its trailing slash is
// ignored, so it is listed once.
TEST(DocumentDirs, TheDataBesideTheProgramComesBeforeTheCompiledOne) {
  EXPECT_EQ(app::documentDirs("/opt/dz/games/darkzone", "/src/data", "../share/games/darkzone",
                              "/usr/local/share/games/darkzone"),
            (std::vector<std::string>{"", "/src/data", "/opt/dz/share/games/darkzone",
                                      "/usr/local/share/games/darkzone"}));
  // Installed where it was compiled for: the directory is looked in once.
  EXPECT_EQ(app::documentDirs("/usr/games/darkzone", "/src/data", "../share/games/darkzone",
                              "/usr/share/games/darkzone/"),
            (std::vector<std::string>{"", "/src/data", "/usr/share/games/darkzone"}));
  // The program's path unknown: only the fixed places.
  EXPECT_EQ(app::documentDirs("", "/src/data", "../share/games/darkzone", "/usr/share/games/darkzone"),
            (std::vector<std::string>{"", "/src/data", "/usr/share/games/darkzone"}));
  const std::string self = app::executablePath();
  // Were there no slash, rfind's npos plus 1 wraps to 0 and the whole string is compared.
  EXPECT_EQ(self.substr(self.rfind('/') + 1), "darkzone_tests");
}

}  // namespace
