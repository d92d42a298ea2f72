// Whole games recorded from random play (tests/data/recorded_games, written by
// darkzone_record): replaying their keys must show the same screen and leave
// the generator in the same state at every question, each save taken during
// them (format 1, written by the first release) must resume and play on
// exactly as the game went on, and so must the game when it is resumed from
// a save of the current format at every prompt. They read the DARKZONE.DOC
// they were recorded with, kept beside them: its pages are on their screens.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/host.h"
#include "host/instructions.h"
#include "saves/save_game.h"
#include "support/recorded_game.h"
#include "terminal/scripted.h"
#include "tools/random_player.h"

namespace {

namespace ts = testing_support;
using terminal::Key;

const std::string kFolder = DARKZONE_SOURCE_DIR "/tests/data/recorded_games";

std::vector<std::string> entries(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.rfind(prefix, 0) == 0) names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Feeds the recorded keys from `first` on and compares every question with
// the recording; the first difference is kept.
class Replayer : public terminal::ScriptedTerminal {
 public:
  Replayer(const std::vector<Key>& keys, const std::vector<ts::Checkpoint>& points, long first)
      : reads_(first), previous_(first > 0 ? keys[first - 1] : Key{}) {
    for (const ts::Checkpoint& p : points)
      if (p.read >= first) expected_[p.read] = p;
    for (std::size_t k = static_cast<std::size_t>(first); k < keys.size(); ++k) push(keys[k]);
  }
  engine::Game* game = nullptr;
  std::string failure;

  Key readKey() override {
    if (failure.empty() && ts::startsQuestion(reads_, previous_)) {
      const auto it = expected_.find(reads_);
      const std::uint64_t screen = ts::screenFingerprint(*lastPresented());
      if (it == expected_.end()) failure = "an unrecorded question at read " + std::to_string(reads_);
      else if (it->second.screen != screen) failure = "another screen at read " + std::to_string(reads_);
      else if (it->second.generator != game->s.rng.state)
        failure = "another generator state at read " + std::to_string(reads_);
      if (it != expected_.end()) expected_.erase(it);
      if (!failure.empty()) failure += ":\n" + screenText(*lastPresented());
    }
    const Key k = ScriptedTerminal::readKey();
    ++reads_;
    previous_ = k;
    return k;
  }
  // Questions of the recording the replay never reached.
  std::size_t unvisited() const { return expected_.size(); }

 private:
  static std::string screenText(const terminal::Screen& s) {
    std::string out;
    for (int r = 1; r <= terminal::kRows; ++r) {
      std::string row;
      for (const terminal::Cell& c : s.row(r)) row += static_cast<char>(c.code);
      row.erase(row.find_last_not_of(' ') + 1);
      out += row + "\n";
    }
    return out;
  }
  long reads_;
  Key previous_;
  std::map<long, ts::Checkpoint> expected_;
};

struct Recording {
  std::string setup;
  std::vector<Key> keys;
  std::vector<ts::Checkpoint> points;
  explicit Recording(const std::string& dir)
      : setup(ts::readWholeFile(dir + "/setup")),
        keys(ts::decodeKeys(ts::readWholeFile(dir + "/keys"))),
        points(ts::decodeCheckpoints(ts::readWholeFile(dir + "/checkpoints"))) {}
};

// At every command prompt, replaces the game by what its own save holds, as
// a game resumed there would be: anything the save leaves out that a later
// command needs shows as a difference.
class ResumeAtEveryPrompt : public engine::CheckpointSink {
 public:
  explicit ResumeAtEveryPrompt(engine::Game& game) : game_(game) {}
  std::string failure;
  long resumed = 0;
  void checkpoint(const engine::Game&) override {
    const app::Result<app::SaveContents> saved = app::decodeSave(app::encodeSave(game_));
    if (!saved) {
      if (failure.empty()) failure = "the save of prompt " + std::to_string(resumed) + " does not load: " + saved.error();
      return;
    }
    app::restoreSave(*saved, game_);
    ++resumed;
  }

 private:
  engine::Game& game_;
};

// Plays the recording from read `first` (0: from the start; otherwise from the
// save `save` taken just before that read, after the clock had been read
// `clockReads` times) and returns the first difference. With `resumeAtEveryPrompt`
// the game is replaced by its own save at every prompt.
std::string replay(const Recording& rec, long first, const std::string* save, long clockReads,
                   std::size_t& unvisited, bool resumeAtEveryPrompt = false) {
  Replayer term(rec.keys, rec.points, first);
  console::Console con(term);
  const bool seeded = rec.setup.rfind("seed ", 0) == 0;
  reliability::RandomClock clock(seeded ? 0 : std::stoull(rec.setup.substr(6)));
  for (long k = 0; k < clockReads; ++k) clock.timeOfDay();
  app::DocumentFiles docs({kFolder});
  app::SystemRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  if (seeded) game.seedOverride = static_cast<std::uint16_t>(std::stoul(rec.setup.substr(5)));
  term.game = &game;
  ResumeAtEveryPrompt resumer(game);
  if (resumeAtEveryPrompt) game.checkpoints = &resumer;
  engine::Entry start = engine::Entry::StartUp;
  if (save) {
    const app::Result<app::SaveContents> saved = app::decodeSave(*save);
    if (!saved) return "the save does not load: " + saved.error();
    app::restoreSave(*saved, game);
    start = engine::Entry::CommandInput;
  }
  engine::runGame(game, start);
  unvisited = term.unvisited();
  if (resumeAtEveryPrompt && resumer.resumed == 0) return "no prompt to resume at";
  return resumer.failure.empty() ? term.failure : resumer.failure;
}

class RecordedGame : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedGame, PlaysEveryScreenAndDrawAsRecorded) {
  const Recording rec(kFolder + "/" + GetParam());
  std::size_t unvisited = 0;
  EXPECT_EQ(replay(rec, 0, nullptr, 0, unvisited), "");
  EXPECT_EQ(unvisited, 0u);
}

TEST_P(RecordedGame, PlaysAsRecordedWhenResumedFromItsOwnSaveAtEveryPrompt) {
  const Recording rec(kFolder + "/" + GetParam());
  std::size_t unvisited = 0;
  EXPECT_EQ(replay(rec, 0, nullptr, 0, unvisited, true), "");
  EXPECT_EQ(unvisited, 0u);
}

TEST_P(RecordedGame, EachSaveTakenDuringItResumesAndPlaysOnAsRecorded) {
  const std::string dir = kFolder + "/" + GetParam();
  const Recording rec(dir);
  for (const std::string& name : entries(dir, "v1-read")) {
    SCOPED_TRACE(name);
    const long read = std::stol(name.substr(7));
    const long clockReads = std::stol(name.substr(name.find("-clock") + 6));
    const std::string save = ts::readWholeFile(dir + "/" + name);
    std::size_t unvisited = 0;
    EXPECT_EQ(replay(rec, read, &save, clockReads, unvisited), "");
    EXPECT_EQ(unvisited, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, RecordedGame, ::testing::ValuesIn(entries(kFolder, "game-")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
