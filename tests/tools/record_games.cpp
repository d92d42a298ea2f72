// Records whole games of random play as test fixtures, so that a reshaping of
// the code can be checked against the game as it played before: for each game
// a folder with `setup` (the seed, or the seed of a clock that tells a random
// time at each new game), `keys`, `checkpoints` (the fingerprint of the screen
// and the generator's state at every question) and a few saves taken at
// command prompts, named after the key read that follows them and the number
// of times the clock had been read.
//
//   darkzone_record OUT_DIR [GAMES] [COMMANDS_PER_SESSION]
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/instructions.h"
#include "saves/save_game.h"
#include "support/recorded_game.h"
#include "tools/random_player.h"

namespace {

using terminal::Key;
namespace ts = testing_support;

// Counts the times of day handed out, so that a game resumed from a save can
// have its clock go on from the same point.
class CountingClock : public engine::Clock {
 public:
  explicit CountingClock(std::uint64_t seed) : clock_(seed) {}
  long reads = 0;
  std::string timeOfDay() override {
    ++reads;
    return clock_.timeOfDay();
  }
  std::uint16_t dayNumber() override { return clock_.dayNumber(); }

 private:
  reliability::RandomClock clock_;
};

class Recorder : public reliability::RandomPlayer {
 public:
  explicit Recorder(std::uint64_t seed) : RandomPlayer(seed) {}

  engine::Game* game = nullptr;
  std::vector<Key> keys;
  std::vector<ts::Checkpoint> points;
  std::set<long> saveAtPrompt;                     // which command prompts to save at (1 = the first)
  std::vector<std::pair<std::string, std::string>> saves;  // file name, save bytes
  const CountingClock* clock = nullptr;

  Key readKey() override {
    const terminal::Screen* screen = lastPresented();
    if (screen && ts::startsQuestion(reads_, previous_))
      points.push_back({reads_, ts::screenFingerprint(*screen), game->s.rng.state});
    const Key k = RandomPlayer::readKey();
    ++reads_;
    previous_ = k;
    if (k.kind != Key::Kind::Closed) keys.push_back(k);
    return k;
  }

  void checkpoint(const engine::Game& g) override {
    RandomPlayer::checkpoint(g);
    ++prompts_;
    if (saveAtPrompt.count(prompts_))
      saves.emplace_back(std::string("v") + std::to_string(app::kSaveVersion) + "-read" + std::to_string(reads_) +
                             "-clock" + std::to_string(clock->reads) + ".save",
                         app::encodeSave(g));
  }

 private:
  long reads_ = 0;
  long prompts_ = 0;
  Key previous_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: darkzone_record OUT_DIR [GAMES] [COMMANDS_PER_SESSION]\n", stderr);
    return 2;
  }
  const std::string out = argv[1];
  const int games = argc > 2 ? std::atoi(argv[2]) : 36;
  const long budget = argc > 3 ? std::atol(argv[3]) : 250;
  mkdir(out.c_str(), 0755);
  for (int g = 1; g <= games; ++g) {
    char name[32];
    std::snprintf(name, sizeof name, "game-%02d", g);
    const std::string dir = out + "/" + name;
    mkdir(dir.c_str(), 0755);

    Recorder player(static_cast<std::uint64_t>(g) * 0x9E3779B97F4A7C15ull);
    player.commandBudget = budget;
    player.playAgain = g % 3 == 0;  // every third session plays on through several games
    player.steer = g % 2 == 0;      // every other one hunts the enemy
    player.extraKeys = true;
    player.saveAtPrompt = {1, static_cast<long>(7 + (g * 37) % 120)};
    console::Console con(player);
    const std::uint64_t clockSeed = static_cast<std::uint64_t>(g) * 7919u;
    CountingClock clock(clockSeed);
    player.clock = &clock;
    // The document the recorded games read, kept beside them: their screens
    // show its pages.
    app::DocumentFiles docs({DARKZONE_SOURCE_DIR "/tests/data/recorded_games"});
    app::SystemRandomBytes saltSource;
    engine::Game game(con, clock, docs, saltSource);
    std::string setup;
    if (g % 2 == 1) {
      game.seedOverride = static_cast<std::uint16_t>((g * 2654435761u) % 65536u);
      setup = "seed " + std::to_string(*game.seedOverride) + "\n";
    } else {
      setup = "clock " + std::to_string(clockSeed) + "\n";
    }
    game.checkpoints = &player;
    player.game = &game;
    engine::runGame(game);

    ts::writeWholeFile(dir + "/setup", setup);
    ts::writeWholeFile(dir + "/keys", ts::encodeKeys(player.keys));
    ts::writeWholeFile(dir + "/checkpoints", ts::encodeCheckpoints(player.points));
    for (const auto& [file, bytes] : player.saves) ts::writeWholeFile(dir + "/" + file, bytes);
    std::printf("%s: %zu keys, %zu checkpoints, %ld commands, %ld games, %zu saves\n", name, player.keys.size(),
                player.points.size(), player.commands, player.games, player.saves.size());
  }
  return 0;
}
