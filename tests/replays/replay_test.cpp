// A logged game played back shows every screen the game showed, at every
// read of a key, and ends on its last one: secret lines typed back as
// placeholders give the same stars and the same outcomes (a refused line,
// quotes and blanks around the password, entries right and wrong), a game
// resumed from its save replays from its title, and so do the recorded games
// of random play. A game shared as a code, whatever keys it holds, comes
// back from it whole and replays the same. The viewer's keys only change
// the pace, or stop it.
#include "replays/replay.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/game.h"
#include "galaxy/galaxy.h"
#include "game/run.h"
#include "host/files.h"
#include "host/instructions.h"
#include "log/log_file.h"
#include "replays/replay_command.h"
#include "replays/share_code.h"
#include "saves/save_game.h"
#include "support/log_records.h"
#include "support/recorded_game.h"
#include "support/test_game.h"
#include "tools/random_player.h"

namespace {

namespace ts = testing_support;
using terminal::Key;

// A scripted backend keeping the fingerprint of the screen at every read of
// a key (and at the end, when the terminal is handed back).
template <typename Backend>
class Filmed : public Backend {
 public:
  using Backend::Backend;
  std::vector<std::uint64_t> shots;
  void present(const terminal::Screen& screen) override {
    Backend::present(screen);
    shots.push_back(ts::screenFingerprint(screen));
  }
};
using Filming = Filmed<terminal::ScriptedTerminal>;

// The first game that ends, as the log hands it back, with every screen it
// showed from its title to its last.
struct Logged {
  app::LogRecord record;
  std::vector<std::uint64_t> shots;
};

class FirstGame : public engine::OutcomeSink {
 public:
  explicit FirstGame(const std::vector<std::uint64_t>& shots) : shots_(shots) {}
  std::optional<Logged> logged;
  int finished = 0;

  void gameFinished(const engine::Game& g, const engine::Outcome& o) override {
    if (finished++ > 0) return;
    app::Result<app::FinishedGame> game = app::finishedGameOf(o, g.con.keyHistory());
    ASSERT_TRUE(game) << game.error();
    game->release = DARKZONE_VERSION;
    const app::Result<app::LogRecord> r = app::makeRecord(*game);
    ASSERT_TRUE(r) << r.error();
    const app::ParsedLine back = app::parseLine(app::formatLine(*r));
    ASSERT_EQ(back.kind, app::LineKind::Record) << back.reason;
    logged = Logged{back.record, shots_};
    logged->shots.push_back(ts::screenFingerprint(g.con.screen()));
  }

 private:
  const std::vector<std::uint64_t>& shots_;
};

struct Played {
  explicit Played(const std::string& documentDir = DARKZONE_SOURCE_DIR "/data") : docs({documentDir}) {
    game.outcomes = &sink;
  }
  Filming film;
  console::Console con{film};
  ts::FixedClock clock;
  app::DocumentFiles docs;
  app::SystemRandomBytes saltSource;
  engine::Game game{con, clock, docs, saltSource};
  FirstGame sink{film.shots};
};

// The record played back on the scripted backend: its screens, and how it went.
struct Replayed {
  Filming film;
  app::ReplayOutcome outcome;
};
void playBack(const app::LogRecord& record, Replayed& out, bool paced = false) {
  app::DocumentFiles docs({DARKZONE_SOURCE_DIR "/data"});
  out.outcome = app::playBack(record, out.film, docs, paced);
}

// The game a logged record shares, as its code brings it back.
app::SharedGame throughItsCode(const app::LogRecord& record) {
  const app::Result<std::string> code = app::shareCodeOf(record);
  EXPECT_TRUE(code) << code.error();
  const app::Result<app::SharedGame> back = app::decodeShareCode(code ? *code : "");
  EXPECT_TRUE(back) << back.error();
  EXPECT_EQ(back ? *back : app::SharedGame{}, app::sharedGameOf(record).value());
  return back ? *back : app::SharedGame{};
}

TEST(Replay, ShowsEveryScreenOfAGameWithSecretLinesRightWrongAndRefused) {
  Played p;
  p.game.seedOverride = 2024;
  p.film.type(" ");
  p.film.line("1");
  p.film.line("A,B");      // refused at the password: "?Redo from start"
  p.film.line("\"A B\"");  // the password is A B, typed in quotes
  p.film.line("Y");        // the instructions, page by page
  for (int k = 0; k < 12; ++k) p.film.line("");
  p.film.line("1");
  p.film.line("6");
  p.film.line("A,B");  // refused at the self-destruct
  p.film.line("ab");   // Caps Lock makes it AB: wrong
  p.film.line("6");
  p.film.line("XYZ");  // wrong, and as long as the password
  p.film.line("6");
  p.film.line("  A B  ");  // right: blanks around it are not part of it
  p.con.setCapsLock(false);
  engine::runGame(p.game);
  ASSERT_TRUE(p.sink.logged);
  const app::LogRecord& r = p.sink.logged->record;
  EXPECT_EQ(r.ending, app::Ending::SelfDestruct);
  EXPECT_NE(r.document, "");
  ASSERT_TRUE(r.hasReplay());

  Replayed b;
  playBack(r, b);
  EXPECT_EQ(b.film.shots, p.sink.logged->shots);
  EXPECT_TRUE(b.outcome.asRecorded);
  EXPECT_FALSE(b.outcome.stopped);
  EXPECT_EQ(b.outcome.exitStatus, 0);

  // Shared as a code, the same game: every screen, and it ends as it did;
  // another galaxy, another version or another ending does not.
  const app::SharedGame shared = throughItsCode(r);
  EXPECT_EQ(shared.document, r.document);
  app::SharedGame otherSeed = shared, otherVersion = shared, otherEnding = shared;
  otherSeed.seed = 2025;
  otherVersion.shortVersion = !shared.shortVersion;
  otherEnding.outcome ^= 1;
  struct Case {
    const char* name;
    const app::SharedGame& game;
    bool asRecorded, sameScreens;
  };
  for (const Case& c : {Case{"the game", shared, true, true}, Case{"another seed", otherSeed, false, false},
                        Case{"another version", otherVersion, false, true},
                        Case{"another ending", otherEnding, false, true}}) {
    SCOPED_TRACE(c.name);
    Replayed fromCode;
    app::DocumentFiles docs({DARKZONE_SOURCE_DIR "/data"});
    fromCode.outcome = app::playBack(c.game, fromCode.film, docs, false);
    EXPECT_EQ(fromCode.outcome.asRecorded, c.asRecorded);
    EXPECT_EQ(fromCode.film.shots == p.sink.logged->shots, c.sameScreens);
  }
}

// A game logged while it read an earlier DARKZONE.DOC (the one the recorded
// games read) replays with today's to the same end: the document keeps its
// pages and their lines, so each key typed at a page still falls on one.
TEST(Replay, AGameThatReadAnEarlierDocumentStillReplaysToItsEnd) {
  Played p(DARKZONE_SOURCE_DIR "/tests/data/recorded_games");
  p.game.seedOverride = 2024;
  p.film.type(" ");
  for (const char* line : {"1", "PW", "Y", "", "", "", "", "", "", "6", "PW"}) p.film.line(line);
  engine::runGame(p.game);
  ASSERT_TRUE(p.sink.logged);
  const app::LogRecord& r = p.sink.logged->record;
  EXPECT_EQ(r.ending, app::Ending::SelfDestruct);

  Replayed b;
  playBack(r, b);
  EXPECT_TRUE(b.outcome.asRecorded);
  EXPECT_NE(b.film.shots, p.sink.logged->shots);  // the pages read otherwise
  EXPECT_EQ(b.film.shots.size(), p.sink.logged->shots.size());
  EXPECT_EQ(b.film.shots.back(), p.sink.logged->shots.back());
}

TEST(Replay, AGameResumedFromItsSaveReplaysFromItsTitleAndIsLoggedOnce) {
  Played first;
  first.game.seedOverride = 77;
  first.film.type(" ");
  first.film.line("2");
  first.film.line("PW");
  first.film.line("N");
  first.film.line("1");
  first.film.line("3");
  first.film.line("100");
  // Saved at every prompt, as the autosave does; the keyboard goes at one.
  struct LastSave : engine::CheckpointSink {
    std::string bytes;
    void checkpoint(const engine::Game& g) override { bytes = app::encodeSave(g); }
  } save;
  first.game.checkpoints = &save;
  engine::runGame(first.game);
  EXPECT_EQ(first.sink.finished, 0);

  Played resumed;
  const app::Result<app::SaveContents> saved = app::decodeSave(save.bytes);
  ASSERT_TRUE(saved) << saved.error();
  app::restoreSave(*saved, resumed.game);
  resumed.film.line("2");
  resumed.film.line("6");
  resumed.film.line("PX");
  resumed.film.line("6");
  resumed.film.line("PW");
  engine::runGame(resumed.game, engine::Entry::CommandInput);
  EXPECT_EQ(resumed.sink.finished, 1);
  ASSERT_TRUE(resumed.sink.logged);
  const app::LogRecord& r = resumed.sink.logged->record;
  EXPECT_EQ(r.seed, 77);
  EXPECT_EQ(r.ending, app::Ending::SelfDestruct);

  // The first window's screens, then the second's after the prompt it
  // resumed at (the same screen).
  std::vector<std::uint64_t> expected = first.film.shots;
  expected.insert(expected.end(), resumed.sink.logged->shots.begin() + 1, resumed.sink.logged->shots.end());
  Replayed b;
  playBack(r, b);
  EXPECT_EQ(b.film.shots, expected);
  EXPECT_TRUE(b.outcome.asRecorded);
}

std::vector<std::string> recordings() {
  std::vector<std::string> names;
  const std::string dir = DARKZONE_SOURCE_DIR "/tests/data/recorded_games";
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name).rfind("game-", 0) == 0) names.push_back(dir + "/" + e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The first game of every recording of random play (function keys,
// Backspace, lower case, instructions, every kind of answer) and a few
// dozen games of random play more.
TEST(Replay, ShowsEveryScreenOfGamesOfRandomPlay) {
  int replayed = 0;
  for (const std::string& dir : recordings()) {
    SCOPED_TRACE(dir);
    Played p;
    const std::string setup = ts::readWholeFile(dir + "/setup");
    reliability::RandomClock clock(setup.rfind("clock ", 0) == 0 ? std::stoull(setup.substr(6)) : 0);
    engine::Game game(p.con, clock, p.docs, p.saltSource);
    game.outcomes = &p.sink;
    if (setup.rfind("seed ", 0) == 0) game.seedOverride = static_cast<std::uint16_t>(std::stoul(setup.substr(5)));
    for (const Key& k : ts::decodeKeys(ts::readWholeFile(dir + "/keys"))) p.film.push(k);
    engine::runGame(game);
    if (!p.sink.logged) continue;  // its first game never ended
    Replayed b;
    playBack(p.sink.logged->record, b);
    EXPECT_EQ(b.film.shots, p.sink.logged->shots);
    EXPECT_TRUE(b.outcome.asRecorded);
    throughItsCode(p.sink.logged->record);
    ++replayed;
  }
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Filmed<reliability::RandomPlayer> player(static_cast<std::uint64_t>(seed) * 7919u);
    player.playAgain = false;
    player.extraKeys = true;
    player.commandBudget = 300;
    console::Console con(player);
    ts::FixedClock clock;
    app::DocumentFiles docs({DARKZONE_SOURCE_DIR "/data"});
    app::FixedRandomBytes salt;
    engine::Game game(con, clock, docs, salt);
    game.seedOverride = static_cast<std::uint16_t>(seed * 331);
    game.checkpoints = &player;
    FirstGame sink(player.shots);
    game.outcomes = &sink;
    engine::runGame(game);
    if (!sink.logged) continue;
    Replayed b;
    playBack(sink.logged->record, b);
    EXPECT_EQ(b.film.shots, sink.logged->shots);
    EXPECT_TRUE(b.outcome.asRecorded);
    throughItsCode(sink.logged->record);
    ++replayed;
  }
  EXPECT_GE(replayed, 40);
}

}  // namespace

namespace {

// A short game to the self-destruct, as the log hands it back.
Logged shortGame() {
  Played p;
  p.game.seedOverride = 5;
  p.film.type(" ");
  for (const char* line : {"1", "PW", "N", "6", "PX", "6", "PW"}) p.film.line(line);
  engine::runGame(p.game);
  return p.sink.logged.value_or(Logged{});
}

TEST(Replay, TheViewersKeysChangeOnlyThePaceOrStopIt) {
  const Logged game = shortGame();
  ASSERT_TRUE(game.record.hasReplay());
  struct Case {
    const char* name;
    std::vector<Key> viewer;
    bool stops;
  };
  const Case cases[] = {
      {"no key", {}, false},
      {"Space, and keys that do nothing", {Key::ch(' '), Key::ch('x'), Key::function(7), Key::enter(), Key::ch(' ')}, false},
      {"q", {Key::ch('q')}, true},
      {"Q after Space", {Key::ch(' '), Key::ch('Q')}, true},
      {"Escape", {Key::ch(0x1B)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replayed b;
    for (const Key& k : c.viewer) b.film.push(k);
    playBack(game.record, b, true);
    EXPECT_EQ(b.outcome.stopped, c.stops);
    EXPECT_EQ(b.outcome.exitStatus, 0);
    if (c.stops) {
      EXPECT_LT(b.film.shots.size(), game.shots.size());
      EXPECT_FALSE(b.outcome.asRecorded);
    } else {
      EXPECT_EQ(b.film.shots, game.shots);
      EXPECT_TRUE(b.outcome.asRecorded);
    }
    EXPECT_TRUE(b.film.empty());  // every key of the viewer's was read
  }
}

// A replay that cannot end as its game did says so: keys that run out
// before the ending, or lead to another one.
TEST(Replay, ARecordThatDoesNotReplayAsItsGameIsToldApart) {
  const Logged game = shortGame();
  app::LogRecord cut = game.record;
  cut.keys.resize(cut.keys.size() - 2);  // the last Enter: the keys run out at the self-destruct
  app::LogRecord otherSeed = game.record;
  otherSeed.seed = 6;
  app::LogRecord otherRating = game.record;
  otherRating.rating = "-4999";
  for (const app::LogRecord* r : {&cut, &otherSeed, &otherRating}) {
    Replayed b;
    playBack(*r, b);
    EXPECT_FALSE(b.outcome.asRecorded);
    EXPECT_FALSE(b.outcome.stopped);
  }
  EXPECT_EQ(app::replayEndNotice(3, false, false), "darkzone: the replay of game 3 did not end as the game did");
  EXPECT_EQ(app::replayEndNotice(3, true, false), "");
  EXPECT_EQ(app::replayEndNotice(3, false, true), "");
}

}  // namespace

namespace {

TEST(ReplayCommand, FindsGameNNewestFirstAndRefusesWhatCannotBeReplayedInOneLine) {
  ts::TempDir state;
  const std::string dir = state.path + "/darkzone";
  ts::MemoryDocs docs;
  docs.lines = {"THE RULES OF PLAY", "#*TERN*#", "not shown"};
  const std::string refused = "darkzone: cannot replay game ";
  auto find = [&](int n) { return app::findGameToReplay(dir, n, "1.0.0", docs); };

  app::Result<app::GameToReplay> none = find(1);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), refused + "1: no game is in the captain's log yet (" + dir + "/log)");
  // A log of lines that cannot be read is not an empty one.
  ASSERT_TRUE(app::makeDirectories(dir));
  ts::writeFile(dir + "/log", "DZLOG1\tdamaged\njunk\n");
  none = find(1);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), refused + "1: " + dir + "/log holds no readable game (2 lines skipped)");
  ts::writeFile(dir + "/log", "");

  // Oldest first: one without keys, a damaged line, one of another release
  // that read these instructions, and one that read others.
  app::FinishedGame noKeys = ts::sampleGame();
  noKeys.keys.clear();
  app::FinishedGame older = ts::sampleGame();
  older.release = "0.9.1";
  older.seed = 1;
  older.document = engine::instructionsDigest(docs);
  app::FinishedGame otherDoc = ts::sampleGame();
  otherDoc.seed = 2;
  otherDoc.document = common::sha256("OTHER RULES\n");
  ASSERT_TRUE(app::appendToLog(dir, ts::recordOf(noKeys)));
  ts::writeFile(dir + "/log", ts::readFile(dir + "/log") + "DZLOG1\tdamaged\n");
  ASSERT_TRUE(app::appendToLog(dir, ts::recordOf(older)));
  ASSERT_TRUE(app::appendToLog(dir, ts::recordOf(otherDoc)));

  const app::Result<app::GameToReplay> newest = find(1);
  ASSERT_TRUE(newest) << newest.error();
  EXPECT_EQ(newest->record.seed, 2);
  EXPECT_EQ(newest->notices,
            std::vector<std::string>{"darkzone: game 1 read another DARKZONE.DOC: its pages may differ"});
  const app::Result<app::GameToReplay> second = find(2);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->record.seed, 1);
  EXPECT_EQ(second->notices,
            std::vector<std::string>{"darkzone: game 2 was played with darkzone 0.9.1: its replay may differ"});
  const app::Result<app::GameToReplay> third = find(3);
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error(), refused + "3: its keys were not kept (see darkzone(6))");
  const app::Result<app::GameToReplay> fourth = find(4);
  ASSERT_FALSE(fourth);
  EXPECT_EQ(fourth.error(), refused + "4: the log holds 3 games; see --log");
}

}  // namespace
