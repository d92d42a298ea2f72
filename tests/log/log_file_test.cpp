// The captain's log on disk: records appended and read back in a private
// directory and file; damaged lines skipped and counted, never fatal, and
// kept in place by every trim; a record after a line cut short starts a line
// of its own; a game already in the log is not added again; a log of more
// than 10,000 games trimmed, the replays kept for the latest 100 games and
// the ten best; two processes appending at once give whole records; a trim
// killed midway leaves the log whole and its temporary file is cleared under
// the log's lock; a log held by another program defers the record within a
// second; a log that cannot be written (a symbolic link among them) is one
// failure, not a crash; a password typed in a game is nowhere in the log.
#include "log/log_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>

#include "common/fd_io.h"
#include "support/log_records.h"
#include "support/other_user.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace {

using app::LogRecord;
using testing_support::readFile;
using testing_support::recordOf;
using testing_support::sampleGame;
using testing_support::TempDir;
using testing_support::writeFile;

LogRecord numbered(int n, float rating = -5000, bool replay = true) {
  app::FinishedGame g = sampleGame();
  g.seed = static_cast<std::uint16_t>(n % 65536);
  g.endedAt += n;
  g.rating = rating;
  if (!replay) g.keys.clear();
  return recordOf(g);
}

app::LogContents readBack(const std::string& path) {
  app::Result<app::LogContents> log = app::readLog(path);
  EXPECT_TRUE(log) << log.error();
  return log ? std::move(*log) : app::LogContents{};
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

std::set<std::string> filesIn(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// `f` run in a child process that, when the tests run as root, first gives
// up root's power to ignore permissions. Returns the failure it reported, or
// "" when it succeeded.
std::string inUnprivilegedChild(const std::function<app::Status()>& f) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    if (!testing_support::becomeOtherUser()) _exit(3);
    const app::Status s = f();
    (void)!write(pipeFds[1], s.error().data(), s.error().size());
    _exit(s ? 0 : 1);
  }
  close(pipeFds[1]);
  std::string message;
  char buf[512];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the child crashed or could not drop root";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : message.empty() ? "failed" : message;
}

TEST(LogFile, RecordsAreAppendedOldestFirstInAPrivateDirectoryAndFile) {
  TempDir t;
  const std::string dir = t.path + "/state/darkzone";
  EXPECT_FALSE(readBack(app::logPath(dir)).found);  // no log yet: not a failure

  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(app::appendToLog(dir, numbered(n)));
  EXPECT_EQ(modeOf(dir), 0700u);
  EXPECT_EQ(modeOf(app::logPath(dir)), 0600u);
  const app::LogContents log = readBack(app::logPath(dir));
  EXPECT_TRUE(log.found);
  EXPECT_EQ(log.skipped, 0u);
  ASSERT_EQ(log.records().size(), 3u);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(*log.records()[n - 1], numbered(n));
  EXPECT_EQ(readFile(app::logPath(dir)), app::formatLine(numbered(1)) + "\n" + app::formatLine(numbered(2)) + "\n" +
                                             app::formatLine(numbered(3)) + "\n");

  // A log someone made readable to others is made private again.
  chmod(app::logPath(dir).c_str(), 0644);
  ASSERT_TRUE(app::appendToLog(dir, numbered(4)));
  EXPECT_EQ(modeOf(app::logPath(dir)), 0600u);
}

TEST(LogFile, DamagedLinesAreSkippedAndCountedAndARecordNeverJoinsACutLine) {
  TempDir t;
  const std::string path = app::logPath(t.path);
  const std::string good = app::formatLine(numbered(1));
  std::string badSum = app::formatLine(numbered(2));
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  const std::string lines[] = {
      good,
      good.substr(0, good.size() / 2),            // truncated
      badSum,                                     // a bad checksum
      "DZLOG9\tfrom a newer release",             // another format
      std::string("\x01\xff\x00junk\r", 9),       // binary junk
      std::string(3 * app::kMaxLineLength, 'Z'),  // a huge line
      "",                                         // an empty line is nothing at all
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  text += good.substr(0, 40);  // cut short by a crash: no final line break
  writeFile(path, text);

  app::LogContents log = readBack(path);
  EXPECT_EQ(log.skipped, 6u);
  EXPECT_EQ(log.records().size(), 1u);
  EXPECT_FALSE(log.endsWithLineBreak);

  ASSERT_TRUE(app::appendToLog(t.path, numbered(3)));
  EXPECT_EQ(readFile(path), text + "\n" + app::formatLine(numbered(3)) + "\n");
  log = readBack(path);
  EXPECT_EQ(log.skipped, 6u);
  ASSERT_EQ(log.records().size(), 2u);
  EXPECT_EQ(*log.records()[1], numbered(3));
}

// The lines of a log as they stand in the file, each without its line break.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(LogFile, TrimsKeepEveryLineTheyCannotReadInPlaceByteForByte) {
  TempDir t;
  const std::string path = app::logPath(t.path);
  std::string badSum = app::formatLine(numbered(7));
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  app::LogRecord withId = numbered(8);
  withId.game = "0123456789abcdef";
  std::string badId = app::formatLine(withId);
  badId.replace(7, 4, "ABCD");  // the id's first digits in capitals: the checksum no longer matches
  const std::string cutShort = app::formatLine(numbered(9)).substr(0, 70);
  const std::vector<std::string> unreadable = {
      badSum, badId, cutShort, std::string("\x01\xff\x00junk\r", 9), std::string(2 * app::kMaxLineLength, 'Z'), "",
  };
  // 150 games (past 100, so every game added rewrites the file) with the
  // unreadable lines among them, one at the very start.
  std::vector<std::string> before;
  for (int n = 1; n <= 150; ++n) {
    if (n % 25 == 1) before.push_back(unreadable[static_cast<std::size_t>(n / 25)]);
    before.push_back(app::formatLine(numbered(n)));
  }
  std::string text;
  for (const std::string& l : before) text += l + "\n";
  text += cutShort;  // and the last line cut short by a crash
  writeFile(path, text);
  const std::size_t skipped = readBack(path).skipped;
  ASSERT_EQ(skipped, unreadable.size());  // the empty line is nothing, the last line cut short one more

  for (int game = 1; game <= 2; ++game) {
    SCOPED_TRACE(game);
    ASSERT_TRUE(app::appendToLog(t.path, numbered(1000 + game)));
    const std::vector<std::string> after = linesOf(readFile(path));
    // Line for line as before, but for the replay the trim took from the
    // game that is no longer among the latest 100.
    ASSERT_EQ(after.size(), before.size() + 2 + static_cast<std::size_t>(game - 1)) << "the lines were not all kept";
    for (std::size_t k = 0; k < before.size(); ++k) {
      const app::ParsedLine was = app::parseLine(before[k]);
      if (was.kind != app::LineKind::Record) {
        EXPECT_EQ(after[k], before[k]) << "line " << k;
        continue;
      }
      app::LogRecord without = was.record;
      without.keys.clear();
      EXPECT_TRUE(after[k] == before[k] || after[k] == app::formatLine(without)) << "line " << k;
    }
    EXPECT_EQ(after[before.size()], cutShort);
    EXPECT_EQ(after.back(), app::formatLine(numbered(1000 + game)));
    const app::LogContents log = readBack(path);
    EXPECT_EQ(log.skipped, skipped);
    EXPECT_EQ(log.records().size(), 150u + static_cast<std::size_t>(game));
  }
}

TEST(LogFile, AGameWhoseIdIsInTheLogAlreadyIsNotAddedAgain) {
  TempDir t;
  app::LogRecord r = numbered(1);
  r.game = "0123456789abcdef";
  ASSERT_EQ(app::appendToLog(t.path, r).value(), app::LogAppend::Added);
  ASSERT_EQ(app::appendToLog(t.path, numbered(2)).value(), app::LogAppend::Added);
  const std::string text = readFile(app::logPath(t.path));
  app::LogRecord again = numbered(3);  // a later ending of the same game: never logged twice
  again.game = r.game;
  EXPECT_EQ(app::appendToLog(t.path, again).value(), app::LogAppend::AlreadyLogged);
  EXPECT_EQ(readFile(app::logPath(t.path)), text);
  EXPECT_TRUE(app::logHoldsGame(text, r.game));
  EXPECT_FALSE(app::logHoldsGame(text, "fedcba9876543210"));
}

TEST(LogFile, AHugeLogKeepsTheLatestGamesAndTheReplaysOfTheLatestAndTheBest) {
  // Every game with its replay. The best ratings: games rated above all
  // others but lost to the trim with the oldest (game 20; in a log far
  // longer than it keeps, the oldest 150), games 1000-1009, and 1100 (its
  // rating equal to game 1000's, but newer, so it ranks eleventh).
  struct Case {
    int games;
    int bestLost;  // the games from 1 to this one rated best, all lost to the trim
  };
  for (const Case c : {Case{10050, 0}, Case{10300, 150}}) {
    SCOPED_TRACE(c.games);
    TempDir t;
    const std::string path = app::logPath(t.path);
    auto ratingOf = [&](int n) -> float {
      if (n == 20) return 99999;
      if (n <= c.bestLost) return static_cast<float>(99000 - n);
      if (n >= 1000 && n <= 1009) return static_cast<float>(50000 + n);
      if (n == 1100) return 51000;
      return static_cast<float>(-5000 + n % 97);
    };
    std::string text;
    for (int n = 1; n <= c.games; ++n) {
      text += app::formatLine(numbered(n, ratingOf(n))) + "\n";
      if (n == 9990) text += "DZLOG9\ta newer release's game\n";
    }
    writeFile(path, text);

    ASSERT_TRUE(app::appendToLog(t.path, numbered(c.games + 1, ratingOf(c.games + 1))));
    const app::LogContents log = readBack(path);
    EXPECT_EQ(log.entries.size(), app::kKeptGames);
    EXPECT_EQ(log.skipped, 1u);  // the newer release's line, kept as it stands
    EXPECT_NE(readFile(path).find("DZLOG9\ta newer release's game\n"), std::string::npos);
    const std::vector<const LogRecord*> records = log.records();
    ASSERT_EQ(records.size(), app::kKeptGames - 1);
    const int firstKept = c.games + 1 - static_cast<int>(records.size()) + 1;
    std::set<int> replays;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const int n = firstKept + static_cast<int>(k);
      EXPECT_EQ(records[k]->seed, n % 65536);
      LogRecord expected = numbered(n, ratingOf(n));
      if (!records[k]->hasReplay()) expected.keys.clear();  // only the replay may go
      ASSERT_EQ(*records[k], expected);
      if (records[k]->hasReplay()) replays.insert(n);
    }
    std::set<int> kept;
    for (int n = c.games + 1 - 99; n <= c.games + 1; ++n) kept.insert(n);
    for (int n = 1000; n <= 1009; ++n) kept.insert(n);
    EXPECT_EQ(replays, kept);
    EXPECT_EQ(modeOf(path), 0600u);
  }
}

TEST(LogFile, TwoProcessesAppendingAtOnceEachWriteWholeRecords) {
  TempDir t;
  const std::string dir = t.path + "/darkzone";
  // Past 100 games every append also trims replays, so the file is replaced
  // while the other process may be waiting for its lock.
  const int kEach = 150;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    if (children[c] == 0) {
      close(go[1]);
      char byte;
      (void)!read(go[0], &byte, 1);  // both start together
      // A record deferred (the other process kept the log for a second) is
      // the caller's to add again, as a game's ending is added at the next
      // start.
      for (int k = 0; k < kEach; ++k)
        for (;;) {
          const app::Result<app::LogAppend> added = app::appendToLog(dir, numbered(c * 1000 + k));
          if (!added) _exit(1);
          if (*added != app::LogAppend::Deferred) break;
        }
      _exit(0);
    }
  }
  close(go[0]);
  close(go[1]);  // the barrier opens for both at once
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const app::LogContents log = readBack(app::logPath(dir));
  EXPECT_EQ(log.skipped, 0u);
  std::multiset<int> seeds;
  for (const LogRecord* r : log.records()) seeds.insert(r->seed.value_or(-1));
  std::multiset<int> expected;
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < kEach; ++k) expected.insert(c * 1000 + k);
  EXPECT_EQ(seeds, expected);
  EXPECT_EQ(filesIn(dir), std::set<std::string>{"log"});  // no temporary file left behind
}

// A log large enough that writing it anew takes a while: 3,000 games, the
// latest 110 with long replays.
std::string largeLog() {
  std::string text;
  for (int n = 1; n <= 3000; ++n) {
    app::FinishedGame g = testing_support::sampleGame();
    g.seed = static_cast<std::uint16_t>(n);
    if (n > 2890) g.keys.assign(20000, app::LoggedKey::ch('1'));
    text += app::formatLine(recordOf(g)) + "\n";
  }
  return text;
}

std::size_t temporariesIn(const std::string& dir) {
  std::size_t n = 0;
  for (const std::string& name : filesIn(dir)) n += name.rfind("log.tmp.", 0) == 0;
  return n;
}

TEST(LogFile, ATrimKilledMidwayLeavesTheLogWholeAndItsTemporaryFileIsClearedUnderTheLogsLock) {
  TempDir t;
  const std::string path = app::logPath(t.path);
  writeFile(path, largeLog());
  std::size_t records = 3000;
  int killedMidway = 0;
  for (int round = 0; round < 5; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      (void)app::appendToLog(t.path, numbered(5000 + round));
      _exit(0);
    }
    // Killed once its new log is being written.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temporariesIn(t.path) == 0 && std::chrono::steady_clock::now() < end && waitpid(child, nullptr, WNOHANG) == 0) {
    }
    killedMidway += temporariesIn(t.path) > 0;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const app::LogContents log = readBack(path);
    EXPECT_EQ(log.skipped, 0u) << round;
    EXPECT_TRUE(log.records().size() == records || log.records().size() == records + 1) << round;
    records = log.records().size();
    EXPECT_LE(temporariesIn(t.path), 1u) << "a killed trim's file was left from before";
  }
  EXPECT_GT(killedMidway, 0);
  writeFile(t.path + "/log.tmp.abcdef", "left by a trim killed earlier");
  // While another program holds the log, what is being written may be its:
  // nothing is removed, and nothing waits.
  {
    const common::Descriptor held(open(path.c_str(), O_RDONLY));
    ASSERT_EQ(flock(held.get(), LOCK_SH), 0);
    app::removeLogLeftovers(t.path);
    EXPECT_GE(temporariesIn(t.path), 1u);
  }
  app::removeLogLeftovers(t.path);
  EXPECT_EQ(temporariesIn(t.path), 0u);
  writeFile(t.path + "/log.tmp.abcdef", "left by a trim killed earlier");
  ASSERT_TRUE(app::appendToLog(t.path, numbered(6000)));
  EXPECT_EQ(filesIn(t.path), std::set<std::string>{"log"});
}

bool stopAsked = false;
bool stopWasAsked() { return stopAsked; }

TEST(LogFile, ALogHeldByAnotherProgramDefersTheRecordWithinASecondOrAtOnceOnAStop) {
  TempDir t;
  ASSERT_TRUE(app::appendToLog(t.path, numbered(1)));
  const std::string text = readFile(app::logPath(t.path));
  const common::Descriptor held(open(app::logPath(t.path).c_str(), O_RDONLY));
  ASSERT_EQ(flock(held.get(), LOCK_SH), 0);  // a listing stuck on a network file system
  for (bool stop : {false, true}) {
    stopAsked = stop;
    const auto start = std::chrono::steady_clock::now();
    const app::Result<app::LogAppend> added = app::appendToLog(t.path, numbered(2), stopWasAsked);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(added) << added.error();
    EXPECT_EQ(*added, app::LogAppend::Deferred);
    EXPECT_LT(waited, std::chrono::milliseconds(stop ? 500 : 5000)) << stop;
    EXPECT_EQ(readFile(app::logPath(t.path)), text);
  }
}

TEST(LogFile, ALogThatCannotBeWrittenIsOneFailure) {
  if (const std::string why = testing_support::noOtherUser(); !why.empty()) GTEST_SKIP() << why;
  TempDir t;
  chmod(t.path.c_str(), 0755);  // so an unprivileged child reaches what is inside
  const std::string readOnly = t.path + "/read-only";
  ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
  const std::string notADir = t.path + "/file";
  writeFile(notADir, "");
  const std::string logIsADir = t.path + "/dir";
  ASSERT_EQ(mkdir(logIsADir.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(app::logPath(logIsADir).c_str(), 0700), 0);
  // A log that is a symbolic link is refused as a save would be, never
  // written through nor replaced by a trim.
  const std::string logIsALink = t.path + "/link";
  ASSERT_EQ(mkdir(logIsALink.c_str(), 0777), 0);
  writeFile(t.path + "/elsewhere", app::formatLine(numbered(1)) + "\n");
  chmod((t.path + "/elsewhere").c_str(), 0666);
  ASSERT_EQ(symlink((t.path + "/elsewhere").c_str(), app::logPath(logIsALink).c_str()), 0);

  for (const std::string& dir : {readOnly, notADir + "/darkzone", logIsADir, logIsALink}) {
    const std::string error = inUnprivilegedChild([&]() -> app::Status {
      const app::Result<app::LogAppend> added = app::appendToLog(dir, numbered(1));
      if (!added) return app::fail(added.error());
      return {};
    });
    EXPECT_NE(error.find("cannot write the captain's log " + app::logPath(dir) + ": "), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  EXPECT_EQ(access(app::logPath(readOnly).c_str(), F_OK), -1);
  const app::Result<app::LogContents> read = app::readLog(app::logPath(logIsADir));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "cannot read the captain's log " + app::logPath(logIsADir) + ": it is not a regular file");
  const app::Result<app::LogContents> link = app::readLog(app::logPath(logIsALink));
  ASSERT_FALSE(link);
  EXPECT_EQ(link.error(), "cannot read the captain's log " + app::logPath(logIsALink) + ": it is a symbolic link");
  EXPECT_EQ(readFile(t.path + "/elsewhere"), app::formatLine(numbered(1)) + "\n");
}

TEST(LogFile, APasswordTypedInAGameIsNowhereInTheLog) {
  // A whole game: the password chosen, a wrong self-destruct entry, then the
  // right one.
  testing_support::TestGame t;
  t.game.seedOverride = 3;
  testing_support::queueStartOfGame(t, 1, "ZEBRA");
  t.term.type("6\nZEBRO\n6\nZEBRA\nN\n");
  t.run();
  const std::string screen = t.screenText();
  const std::size_t at = screen.find("RATING =");
  ASSERT_NE(at, std::string::npos) << screen;
  std::string printed = screen.substr(at + 8, screen.find('\n', at) - at - 8);
  if (printed.front() == ' ') printed.erase(0, 1);

  // The record as the game's end would make it, the secret lines' characters
  // already placeholders.
  const engine::GameState& s = t.s();
  app::FinishedGame g = sampleGame();
  g.shortVersion = s.gameVersion == engine::GameVersion::Short;
  g.seed = 3;
  g.ending = app::Ending::SelfDestruct;
  g.stardatesUsed = s.stardate - s.startStardate;
  g.stardatesAllowed = s.missionYears;
  g.zargothsStart = s.zargothsStart;
  g.zargothsLeft = s.zargothsLeft;
  g.rating = console::parseNumber(printed).value;
  g.keys.clear();
  for (const char* line : {" ", "1\n", "*****\n", "N\n", "6\n", "?????\n", "6\n", "*****\n", "N\n"})
    for (const char* c = line; *c; ++c)
      g.keys.push_back(*c == '*'   ? app::LoggedKey::secret()
                       : *c == '?' ? app::LoggedKey::wrongSecret()
                       : *c == '\n' ? app::LoggedKey{app::LoggedKey::Kind::Enter, 0}
                                    : app::LoggedKey::ch(static_cast<std::uint8_t>(*c)));
  TempDir state;
  const std::string dir = state.path + "/darkzone";
  ASSERT_TRUE(app::appendToLog(dir, recordOf(g)));

  const std::string log = readFile(app::logPath(dir));
  EXPECT_EQ(readBack(app::logPath(dir)).records()[0]->rating, printed);  // as the game printed it
  for (const std::string& secret : {std::string("ZEBRA"), std::string("ZEBRO"), common::toHex(common::sha256("ZEBRA"))})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  if (!s.passwordSalt.empty()) {
    EXPECT_EQ(log.find(s.passwordSalt), std::string::npos);
  }
  EXPECT_EQ(log.find(common::toHex(common::sha256(s.passwordSalt + "ZEBRA"))), std::string::npos);
}

}  // namespace
