// The command line: what each argument list asks for, what the program
// prints and the status it exits with, and where the document is looked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/arguments.h"
#include "support/columns.h"

namespace {

using Action = app::Arguments::Action;
using Resume = app::Arguments::Resume;
using LogView = app::Arguments::LogView;

// Puts a program name in front, since parseArguments takes the count and array that main receives:
// {"--resume", "3"} arrives as three entries. The array ends at its count with no null pointer
// after it. It is gone once this returns, while the strings are literals and live on.
app::Result<app::Arguments> parse(const std::vector<const char*>& args) {
  std::vector<const char*> argv{"darkzone"};
  argv.insert(argv.end(), args.begin(), args.end());
  return app::parseArguments(static_cast<int>(argv.size()), argv.data());
}

// Each row is parsed afresh and checked for its action, its resume kind and one number. "--plain"
// may stand before another option, and nine digits with leading zeros still read as a number, so
// "000000012" gives 12.
TEST(Arguments, EachListAsksForOneThing) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    Resume resume;
    int number;  // the game number of --resume N, --replay N or --share N
  } cases[] = {
      {{}, Action::Play, Resume::None, 0},
      {{"--help"}, Action::Help, Resume::None, 0},
      {{"--version"}, Action::Version, Resume::None, 0},
      {{"--resume"}, Action::Play, Resume::First, 0},
      {{"--resume", "prev"}, Action::Play, Resume::Previous, 0},
      {{"--resume", "3"}, Action::Play, Resume::Numbered, 3},
      {{"--resume", "list"}, Action::ListUnfinished, Resume::None, 0},
      {{"--plain", "--resume"}, Action::Play, Resume::First, 0},
      {{"--replay", "12"}, Action::Replay, Resume::None, 12},
      {{"--replay", "000000012"}, Action::Replay, Resume::None, 12},
      {{"--share", "3"}, Action::Share, Resume::None, 3},
      {{"--log"}, Action::ListLog, Resume::None, 0},
      {{"--log", "all"}, Action::ListLog, Resume::None, 0},
      {{"--seed", "65535", "--plain"}, Action::Play, Resume::None, 0},
      {{"--daily"}, Action::Play, Resume::None, 0},
  };
  for (const Case& c : cases) {
    // Only the first argument goes into the label, so rows that share an option also share a
    // label.
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    const app::Result<app::Arguments> a = parse(c.args);
    // A refusal ends the test here with its message, before the result is read through the arrow.
    ASSERT_TRUE(a.ok()) << label << ": " << a.error();
    EXPECT_EQ(a->action, c.action) << label;
    EXPECT_EQ(a->resume, c.resume) << label;
    // The row's number is compared with the field its action uses: replayNumber for "--replay 12",
    // shareNumber for "--share 3", resumeNumber for the rest. So "--help" also proves that
    // resumeNumber stays 0.
    EXPECT_EQ(c.action == Action::Replay ? a->replayNumber
              : c.action == Action::Share  ? a->shareNumber
                                           : a->resumeNumber,
              c.number)
        << label;
  }
  // One to nine digits are a game of the log; anything else is a code.
  for (const char* code : {"DZ1AAAA", "1234567890", "x", "-1", "12a"}) {
    // "1234567890" has ten digits, one too many for a game number, and "-1" and "12a" hold other
    // characters. Each is kept unchanged as the code, and the number stays 0.
    const app::Result<app::Arguments> a = parse({"--replay", code});
    ASSERT_TRUE(a.ok()) << code << ": " << a.error();
    EXPECT_EQ(a->action, Action::Replay);
    EXPECT_EQ(a->replayCode, code);
    EXPECT_EQ(a->replayNumber, 0);
  }
  // A game number leaves the code empty, so the two forms of --replay can be told apart.
  EXPECT_EQ(parse({"--replay", "7"})->replayCode, "");
  EXPECT_EQ(parse({"--seed", "0"})->seed, 0);
  EXPECT_TRUE(parse({"--plain", "--daily"})->daily);
  EXPECT_TRUE(parse({"--plain", "--daily"})->plain);
  EXPECT_EQ(parse({"--log", "daily"})->logView, LogView::Daily);
  EXPECT_EQ(parse({"--log"})->logView, LogView::Standard);
}

// An unknown word is named itself, wherever it stands, and a repeated option counts as unknown. A
// clash isn't always worded in the order typed: "--log --share 1" reports --share first.
TEST(Arguments, WhatMakesNoSenseIsRefusedInOneLine) {
  struct Case {
    std::vector<const char*> args;
    std::string message;
  } cases[] = {
      {{"--resume", "last"}, "darkzone: unknown argument 'last'"},
      {{"--resume", "prev", "x"}, "darkzone: unknown argument 'x'"},
      {{"--help", "--version"}, "darkzone: unknown argument '--version'"},
      {{"--version", "x"}, "darkzone: unknown argument 'x'"},
      {{"-h"}, "darkzone: unknown argument '-h'"},
      {{"--HELP"}, "darkzone: unknown argument '--HELP'"},
      {{"prev"}, "darkzone: unknown argument 'prev'"},
      {{""}, "darkzone: unknown argument ''"},
      {{"\x1b[2J"}, "darkzone: unknown argument '\\x1b[2J'"},
      {{"--plain", "--plain"}, "darkzone: unknown argument '--plain'"},
      {{"--resume", "0"}, "darkzone: --resume needs the number of an unfinished game (1 is the newest)"},
      {{"--resume", "1234567890"}, "darkzone: --resume needs the number of an unfinished game (1 is the newest)"},
      {{"--seed"}, "darkzone: --seed must be a whole number from 0 to 65535"},
      {{"--seed", "65536"}, "darkzone: --seed must be a whole number from 0 to 65535"},
      {{"--seed", "-1"}, "darkzone: --seed must be a whole number from 0 to 65535"},
      {{"--seed", "1", "--daily"}, "darkzone: --seed and --daily cannot be used together"},
      {{"--daily", "--resume"}, "darkzone: --daily cannot be used with --resume"},
      {{"--seed", "4", "--replay", "1"}, "darkzone: --seed cannot be used with --replay"},
      {{"--replay", "1", "--resume"}, "darkzone: --replay cannot be used with --resume"},
      {{"--replay"}, "darkzone: --replay needs a game's number in the log or a replay code"},
      {{"--replay", ""}, "darkzone: --replay needs a game's number in the log or a replay code"},
      {{"--replay", "0"}, "darkzone: --replay needs the number of a game in the log (1 is the newest)"},
      {{"--share"}, "darkzone: --share needs the number of a game in the log (1 is the newest)"},
      {{"--share", "DZ1AAAA"}, "darkzone: --share needs the number of a game in the log (1 is the newest)"},
      {{"--share", "1", "--replay", "1"}, "darkzone: --share cannot be used with --replay"},
      {{"--log", "--share", "1"}, "darkzone: --share cannot be used with --log"},
      {{"--daily", "--share", "1"}, "darkzone: --share cannot be used with --daily"},
      {{"--log", "--resume", "list"}, "darkzone: --log cannot be used with --resume"},
  };
  for (const Case& c : cases) {
    const app::Result<app::Arguments> a = parse(c.args);
    ASSERT_FALSE(a.ok()) << c.message;
    EXPECT_EQ(a.error(), c.message);
    // One line even when the argument holds control bytes: the escape byte in the table comes back
    // as the four characters \x1b.
    EXPECT_EQ(a.error().find('\n'), std::string::npos);
    // The message and the usage are measured together because the program prints them together, as
    // the --bogus run below shows.
    EXPECT_EQ(testing_support::linesPastColumn80(a.error() + "\n" + app::kUsage), "");
  }
}

// A status of -1 means that no exit status was obtained, so it can't match the 0 or 2 the tests
// expect.
struct Outcome {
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
    // From here to _exit is the child. The pipes' write ends become its standard output and error,
    // which the program started by execv inherits.
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // Reads meet the end of input at once, and the input is not a terminal, which the --resume
    // case below depends on.
    std::freopen("/dev/null", "r", stdin);
    // execv wants the program's name first and a null pointer last. The vector was passed by
    // value, so the caller's list is untouched.
    args.insert(args.begin(), DARKZONE_BINARY);
    args.push_back(nullptr);
    execv(DARKZONE_BINARY, const_cast<char* const*>(args.data()));
    // Reached only when execv fails. _exit skips the exit handlers and the flushing of buffers
    // copied from the test process, which could otherwise print its output twice.
    _exit(127);
  }
  // The parent must drop its own write ends, or the reads below would never see the end of the
  // pipe.
  close(out[1]);
  close(err[1]);
  auto drain = [](int fd, std::string& into) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) into.append(buf, static_cast<std::size_t>(n));
    close(fd);
  };
  // Both pipes are emptied before waiting, because a child blocked on a full pipe would never
  // exit.
  drain(out[0], r.out);
  drain(err[0], r.err);
  int ws = 0;
  waitpid(pid, &ws, 0);
  // The exit code has meaning only after a normal exit; a child ended by a signal gives -1.
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  return r;
}

TEST(Arguments, TheProgramAnswersAndExitsBeforeAnyGame) {
  const Outcome help = runProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, app::helpText());
  EXPECT_EQ(testing_support::linesPastColumn80(help.out), "");
  // The spaces are part of the match, so this also pins the column where the descriptions begin.
  EXPECT_NE(help.out.find("--resume list       list the unfinished games, newest first, and exit"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome version = runProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "darkzone " DARKZONE_VERSION "\n");

  const Outcome bad = runProgram({"--bogus"});
  // A refused command line exits with 2 and writes only to standard error, which keeps standard
  // output empty for whatever reads it.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, std::string("darkzone: unknown argument '--bogus'\n") + app::kUsage + "\n");

  // Saves belong to games at a terminal: a keyboard from a pipe or a file
  // resumes none.
  const Outcome resume = runProgram({"--resume", "prev"});
  // The parser accepts "--resume prev", as the first table shows, so this refusal comes after
  // parsing. It shares status 2 but prints no usage.
  EXPECT_EQ(resume.status, 2);
  EXPECT_EQ(resume.out, "");
  EXPECT_EQ(resume.err, "darkzone: --resume needs a terminal: standard input is not one\n");
}

}  // namespace
