// A random player on the scripted backend: whenever the game waits for a key
// and nothing is queued, it reads the question on the cursor's row and types
// an answer, random but of the kind the question asks for. It can steer (fire
// at the enemies in the quadrant, head for the quadrants that hold some), and
// it names every ending it sees from the lines the game prints, and checks
// them against how the game itself says it ended.
#pragma once
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "terminal/scripted.h"
#include "terminal/transcript.h"

namespace reliability {

// The endings, as the transcript tells them apart.
enum class Ending {
  LostFullLeadIn, LostStardateLeadIn, LostNoLeadIn,
  EntropyWarp12, EntropyThirdEdge, EntropyDestroyedQuadrant, EntropyBackfire, EntropySelfDestruct,
  EntropyOther,
  ImpulseImplosion, Teleporter, Headquarters, OwnQuadrantNova, Victory,
};

inline const char* endingName(Ending e) {
  switch (e) {
    case Ending::LostFullLeadIn: return "ship lost, full lead-in";
    case Ending::LostStardateLeadIn: return "ship lost, stardate lead-in";
    case Ending::LostNoLeadIn: return "ship lost, no lead-in";
    case Ending::EntropyWarp12: return "entropy: warp-12 implosion";
    case Ending::EntropyThirdEdge: return "entropy: third edge crossing";
    case Ending::EntropyDestroyedQuadrant: return "entropy: stop in destroyed quadrant";
    case Ending::EntropyBackfire: return "entropy: death-ray backfire";
    case Ending::EntropySelfDestruct: return "entropy: self-destruct";
    case Ending::EntropyOther: return "entropy: unknown cause";
    case Ending::ImpulseImplosion: return "impulse engines implode";
    case Ending::Teleporter: return "teleporter malfunction";
    case Ending::Headquarters: return "taken to headquarters";
    case Ending::OwnQuadrantNova: return "own quadrant goes nova";
    case Ending::Victory: return "victory";
  }
  return "?";
}

// The endings the game can say for an ending the screen told.
inline bool sameEnding(Ending shown, engine::GameEnd said) {
  using engine::GameEnd;
  switch (shown) {
    case Ending::LostFullLeadIn:
    case Ending::LostStardateLeadIn:
    case Ending::LostNoLeadIn:
      return said == GameEnd::ShipDestroyed || said == GameEnd::TimeUp || said == GameEnd::Abandoned;
    case Ending::EntropyWarp12:
    case Ending::EntropyThirdEdge:
    case Ending::EntropyDestroyedQuadrant:
    case Ending::EntropyBackfire:
    case Ending::EntropyOther: return said == GameEnd::Entropy;
    case Ending::EntropySelfDestruct: return said == GameEnd::SelfDestruct;
    case Ending::ImpulseImplosion: return said == GameEnd::Implosion;
    case Ending::Teleporter: return said == GameEnd::TeleporterFault;
    case Ending::Headquarters: return said == GameEnd::Captured;
    case Ending::OwnQuadrantNova: return said == GameEnd::Supernova;
    case Ending::Victory: return said == GameEnd::Victory;
  }
  return false;
}

class RandomPlayer : public terminal::ScriptedTerminal,
                     public engine::CheckpointSink,
                     public engine::OutcomeSink {
 public:
  explicit RandomPlayer(std::uint64_t seed) : pick_(seed) {}

  // Stop after this many commands: the next "COMMAND:" finds the keyboard gone.
  long commandBudget = 1000;
  // Answer the play-again question with yes (one long session) or no.
  bool playAgain = true;
  // Steer: fire at enemies in the quadrant and travel towards the others.
  bool steer = false;
  // Also press F7-F10 at the prompt, mistype and take it back with
  // Backspace, and type in lower case now and then.
  bool extraKeys = false;
  // Called at the first prompt of each game, e.g. to shrink the galaxy.
  std::function<void(engine::GameState&)> atFirstCommand;

  long commands = 0;
  long games = 0;              // play-again questions seen
  long unnamedEndings = 0;     // games that ended with no ending recognised
  // Games whose ending or rating as the game said them (engine::Outcome)
  // were not what the screen showed, and the first of them.
  long outcomeMismatches = 0;
  std::string firstMismatch;
  std::map<engine::GameEnd, long> saidEndings;
  std::map<Ending, long> endings;
  std::vector<Ending> thisGame;  // endings seen since the last play-again question
  // Frame addresses at "COMMAND:", the lowest and the highest seen.
  std::uintptr_t lowFrame = UINTPTR_MAX, highFrame = 0;

  void checkpoint(const engine::Game& game) override {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (frame < lowFrame) lowFrame = frame;
    if (frame > highFrame) highFrame = frame;
    game_ = const_cast<engine::Game*>(&game);
    if (firstCommand_ && atFirstCommand) atFirstCommand(game_->s);
    firstCommand_ = false;
  }

  terminal::Key readKey() override {
    if (empty()) answer();
    return ScriptedTerminal::readKey();
  }

  // The game has ended: how it says it did, and the rating the screen shows.
  void gameFinished(const engine::Game& game, const engine::Outcome& outcome) override {
    said_ = outcome;
    shownRating_.reset();
    const terminal::Screen& s = game.con.screen();
    for (int r = terminal::kRows; r >= 1 && !shownRating_; --r) {
      std::string text;
      for (const terminal::Cell& c : s.row(r)) text += static_cast<char>(c.code);
      const std::size_t at = text.find("RATING =");
      if (at == std::string::npos) continue;
      text = text.substr(at + 8);
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      shownRating_ = text;
    }
  }

  // The transcript tells the endings apart: each line as the plain backend
  // would write it, in order.
  void changed(const terminal::Screen& screen, terminal::ScreenChange change) override {
    transcript_.note(screen, change);
  }
  void present(const terminal::Screen& screen) override {
    ScriptedTerminal::present(screen);
    transcript_.atRead(screen);
    written_.add(transcript_.take());
    for (std::string& text : written_.takeFinished()) see(std::move(text));
  }

 private:
  void see(std::string text) {
    recent_.push_back(std::move(text));
    if (recent_.size() > 12) recent_.pop_front();
    if (auto e = endingOf(recent_.back())) {
      ++endings[*e];
      thisGame.push_back(*e);
    }
  }
  bool has(const std::string& line, const char* what) const { return line.find(what) != std::string::npos; }
  bool recentHas(const char* what) const {
    for (const std::string& r : recent_)
      if (has(r, what)) return true;
    return false;
  }
  // The line just written is recent_.back(); back(k) is k lines before it.
  const std::string& back(std::size_t k) const {
    static const std::string none = "<none>";
    return k < recent_.size() ? recent_[recent_.size() - 1 - k] : none;
  }

  std::optional<Ending> endingOf(const std::string& text) {
    if (has(text, "THE LAST ZARGOTH BATTLE CRUISER IN THE GALAXY HAS BEEN")) return Ending::Victory;
    if (text == "IMPULSE ENGINES IMPLODE.") return Ending::ImpulseImplosion;
    if (text == "YOU ATE THAT ONE!") return Ending::Teleporter;
    if (text == "OSWIN GRAVELLO, SCOURGE OF THE UNIVERSE.") return Ending::Headquarters;
    if (text.rfind("UNFORTUNATELY, THE", 0) == 0 && has(text, "WAS IN THIS QUADRANT.")) return Ending::OwnQuadrantNova;
    if (text.rfind(" ** ENTROPY OF", 0) == 0) {
      if (recentHas("SPONTANEOUS IMPLOSION IMMINENT")) return Ending::EntropyWarp12;
      if (recentHas("SUB-SPACE A THIRD TIME")) return Ending::EntropyThirdEdge;
      if (recentHas("SUPERNOVA HAD OCCURRED")) return Ending::EntropyDestroyedQuadrant;
      if (recentHas("DEATH RAY BACKFIRES")) return Ending::EntropyBackfire;
      if (recentHas("                        1")) return Ending::EntropySelfDestruct;
      return Ending::EntropyOther;
    }
    if (text.rfind(" THE", 0) == 0 && has(text, "HAS BEEN DESTROYED.") &&
        (has(text, "PATHFINDER") || has(text, "DERIVA RAVIVO"))) {
      // back(0) is this line, back(1) the empty line before the report.
      if (back(2).rfind("IT IS STARDATE", 0) != 0) return Ending::LostNoLeadIn;
      if (back(3).empty() && back(4).empty()) return Ending::LostFullLeadIn;
      return Ending::LostStardateLeadIn;
    }
    return std::nullopt;
  }

  void checkOutcome() {
    std::string why;
    if (!said_) {
      why = "the game did not say how it ended";
    } else {
      ++saidEndings[said_->ending];
      std::string rating;
      if (said_->rating) {
        rating = console::formatNumber(*said_->rating);
        rating.erase(0, rating.find_first_not_of(' '));
        rating.erase(rating.find_last_not_of(' ') + 1);
      }
      if (!thisGame.empty() && !sameEnding(thisGame.back(), said_->ending))
        why = std::string("the screen showed ") + endingName(thisGame.back()) + ", the game said " +
              std::to_string(static_cast<int>(said_->ending));
      else if (shownRating_.value_or("") != rating || shownRating_.has_value() != said_->rating.has_value())
        why = "the screen showed the rating " + shownRating_.value_or("(none)") + ", the game said " + rating;
    }
    said_.reset();
    if (why.empty()) return;
    if (outcomeMismatches++ == 0) firstMismatch = "game " + std::to_string(games) + ": " + why;
  }

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick_); }
  bool chance(int percent) { return uniform(0, 99) < percent; }
  std::string decimal(float lo, float hi) {
    const float x = std::uniform_real_distribution<float>(lo, hi)(pick_);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(x));
    return buf;
  }
  template <typename... T>
  std::string oneOf(T... options) {
    const std::string all[] = {options...};
    return all[uniform(0, sizeof...(T) - 1)];
  }

  // Anything at all: what a careless player might type anywhere.
  std::string anything() {
    switch (uniform(0, 9)) {
      case 0: return "";
      case 1: return oneOf("Y", "N", "y", "YES", "NO");
      case 2: return std::to_string(uniform(-5, 20));
      case 3: return decimal(-2, 15);
      case 4: return std::to_string(uniform(0, 99999));
      case 5: return oneOf("1,2", "\"", "ABC", "1E30", "-1E30", "9E9", ".", "-", "1E");
      case 6: return std::string(static_cast<std::size_t>(uniform(1, 300)), 'X');
      case 7: return password_;
      case 8: return oneOf("0", "0.5", "12", "99", "98");
      default: return std::to_string(uniform(0, 15));
    }
  }

  // Course and distance, in the game's compass (1 east, 3 north, 5 west, 7
  // south), from (r0, c0) to (r1, c1).
  static float courseTo(float r0, float c0, float r1, float c1) {
    const double a = std::atan2(static_cast<double>(r0 - r1), static_cast<double>(c1 - c0));
    double course = 1.0 + a / (std::atan(1.0));
    if (course < 1.0) course += 8.0;
    return static_cast<float>(course);
  }

  std::string command() {
    ++commands;
    if (steer && game_ && chance(80)) {
      const engine::GameState& s = game_->s;
      if (s.quadZargoths > 0) {
        plan_.push_back(std::to_string(uniform(200, 1500)));
        return "3";
      }
      // Head for the nearest quadrant that holds enemies.
      float best = 1e9f, br = 0, bc = 0;
      for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) {
          const float v = s.galaxy.at(r, c).number();
          if (v > 999 || v < 100) continue;
          const float d = std::hypot(r - s.quadrant.row, c - s.quadrant.col);
          if (d < best) best = d, br = static_cast<float>(r), bc = static_cast<float>(c);
        }
      if (best < 1e9f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(courseTo(s.quadrant.row, s.quadrant.col, br, bc)));
        plan_.push_back(buf);
        plan_.push_back(std::to_string(static_cast<int>(std::ceil(best))));
        return "0";
      }
    }
    static const int kCommands[] = {0, 0, 0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 98, 99};
    if (chance(2)) return anything();
    return std::to_string(kCommands[uniform(0, sizeof kCommands / sizeof *kCommands - 1)]);
  }

  std::string reply(const std::string& prompt, const terminal::Screen& screen) {
    if (has(prompt, "COMMAND:")) return command();
    if (!plan_.empty() && !has(prompt, "PLAY AGAIN")) {
      std::string a = plan_.front();
      plan_.pop_front();
      return a;
    }
    if (has(prompt, "PLAY AGAIN")) {
      ++games;
      if (thisGame.empty()) ++unnamedEndings;
      checkOutcome();
      thisGame.clear();
      firstCommand_ = true;
      plan_.clear();
      return playAgain ? oneOf("Y", "y", "YES") : "N";
    }
    if (has(prompt, "PLEASE ENTER YOUR SECRET PASSWORD")) {
      password_ = oneOf("PW", "SECRET", "", "A B");
      return password_;
    }
    if (has(prompt, "SECRET PASSWORD")) return chance(50) ? password_ : anything();
    if (has(prompt, "VERSION")) return chance(90) ? oneOf("1", "2") : anything();
    if (has(prompt, "INSTRUCTIONS")) return chance(95) ? "N" : "Y";
    if (has(prompt, "TORPEDO COURSE") || has(prompt, "COURSE")) return chance(90) ? decimal(1, 9) : anything();
    if (has(prompt, "WARP FACTOR(1-5)")) return chance(90) ? decimal(0.5f, 5) : anything();
    if (has(prompt, "WARP FACTOR")) return chance(90) ? oneOf("0.2", "0.5", "1", "1", "2", "3", "5", "8", "12", "12") : anything();
    if (has(prompt, "NUMBER OF UNITS")) return chance(90) ? std::to_string(uniform(0, 3000)) : anything();
    if (has(prompt, "SPREAD ANGLE")) return chance(90) ? decimal(0.03f, 0.32f) : anything();
    if (has(prompt, "?") || has(prompt, ":")) return chance(70) ? oneOf("Y", "N", "1", "2", "3") : anything();
    bool title = false;
    for (int r = 1; r <= terminal::kRows && !title; ++r) {
      std::string text;
      for (const terminal::Cell& c : screen.row(r)) text += static_cast<char>(c.code);
      title = has(text, "Press space bar");
    }
    if (title) return chance(95) ? " " : anything();
    return anything();
  }

  void answer() {
    const terminal::Screen* screen = lastPresented();
    if (!screen) return;
    std::string prompt;
    const auto& row = screen->row(screen->cursorRow);
    for (int c = 0; c < screen->cursorCol - 1 && c < terminal::kCols; ++c) prompt += static_cast<char>(row[c].code);
    if (has(prompt, "COMMAND:") && commands >= commandBudget) return;  // the keyboard goes away
    if (extraKeys && has(prompt, "COMMAND:") && chance(8)) {
      ++commands;
      push(terminal::Key::function(uniform(7, 10)));
      return;
    }
    std::string a = reply(prompt, *screen);
    if (a == " ") {
      type(" ");
      return;
    }
    if (extraKeys && chance(10))
      for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extraKeys && chance(10)) {
      const std::size_t at = static_cast<std::size_t>(uniform(0, static_cast<int>(a.size())));
      type(a.substr(0, at));
      if (at == 0 && chance(50)) push(terminal::Key::backspace());  // nothing to take back yet
      type(oneOf("Q", "7", "."));  // a slip, taken back at once
      push(terminal::Key::backspace());
      line(a.substr(at));
      return;
    }
    line(a);
  }

  std::optional<engine::Outcome> said_;
  std::optional<std::string> shownRating_;
  std::mt19937_64 pick_;
  engine::Game* game_ = nullptr;
  bool firstCommand_ = true;
  std::string password_;
  std::deque<std::string> plan_;
  std::deque<std::string> recent_;
  terminal::Transcript transcript_;
  terminal::TranscriptLines written_;
};

// A clock that tells a random time of day, so that every new game gets a
// fresh seed from it as a player's would.
class RandomClock : public engine::Clock {
 public:
  explicit RandomClock(std::uint64_t seed) : pick_(seed) {}
  std::string timeOfDay() override {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(pick_() % 24),
                  static_cast<int>(pick_() % 60), static_cast<int>(pick_() % 60));
    return buf;
  }
  std::uint16_t dayNumber() override { return static_cast<std::uint16_t>(pick_()); }

 private:
  std::mt19937_64 pick_;
};

// A small galaxy: enemies only here and in the nearest other quadrant that
// holds some, and with `noStarbases` no starbase anywhere to be rescued to.
inline void shrinkGalaxy(engine::GameState& s, bool noStarbases) {
  const int qr = static_cast<int>(s.quadrant.row), qc = static_cast<int>(s.quadrant.col);
  int keepR = 0, keepC = 0;
  float best = 1e9f;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      const float v = s.galaxy.at(r, c).number();
      if ((r == qr && c == qc) || v > 999 || v < 100) continue;
      const float d = std::hypot(static_cast<float>(r - qr), static_cast<float>(c - qc));
      if (d < best) best = d, keepR = r, keepC = c;
    }
  float left = s.quadZargoths;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      float v = s.galaxy.at(r, c).number();
      if (v > 999) continue;
      const float enemies = std::floor(v / 100);
      if (r == keepR && c == keepC) left += enemies;
      else if (r != qr || c != qc) v -= enemies * 100;
      if (noStarbases) v -= std::floor(std::fmod(v, 100.0f) / 10) * 10;
      s.galaxy.at(r, c) = engine::QuadrantValue(v);
    }
  for (int i = 1; i <= 4; ++i) {
    const int r = static_cast<int>(s.commanders[i].row), c = static_cast<int>(s.commanders[i].col);
    if (!((r == qr && c == qc) || (r == keepR && c == keepC))) s.commanders[i].row = s.commanders[i].col = 0;
  }
  s.zargothsLeft = s.zargothsStart = left;
  if (noStarbases) s.starbasesTotal = 0;
}

struct SoakResult {
  long commands = 0, games = 0, unnamedEndings = 0;
  std::uintptr_t lowFrame = 0, highFrame = 0;
  std::map<Ending, long> endings;
  long exits = 0;  // games that left the program without the play-again question
  long outcomeMismatches = 0;
  std::string firstMismatch;
  std::map<engine::GameEnd, long> saidEndings;

  void addOutcomes(const RandomPlayer& p) {
    if (outcomeMismatches == 0) firstMismatch = p.firstMismatch;
    outcomeMismatches += p.outcomeMismatches;
    for (const auto& [e, n] : p.saidEndings) saidEndings[e] += n;
  }
};

// One long session: random commands and answers, yes to every play-again
// question, until `commands` commands have been given.
inline SoakResult soak(long commands, std::uint64_t seed,
                       const std::function<void(long)>& progress = nullptr,
                       engine::DocumentSource* document = nullptr) {
  RandomPlayer player(seed);
  long exits = 0;
  console::Console con(player);
  RandomClock clock(seed * 7 + 1);
  app::NoDocument none;
  app::FixedRandomBytes saltSource;
  engine::Game game(con, clock, document ? *document : none, saltSource);
  game.checkpoints = &player;
  game.outcomes = &player;
  // runGame returns when the keyboard goes away at the budget, or when a
  // game leaves the program instead of asking to play again (counted).
  const long slice = progress && commands >= 10 ? commands / 10 : commands;
  engine::Entry next = engine::Entry::StartUp;
  for (long target = slice; player.commands < commands; target += slice) {
    player.commandBudget = target < commands ? target : commands;
    while (player.commands < player.commandBudget) {
      engine::runGame(game, next);
      if (player.commands < player.commandBudget) {
        ++exits;
        next = engine::Entry::StartUp;
      } else {
        next = engine::Entry::CommandInput;
      }
    }
    if (progress) progress(player.commands);
  }
  SoakResult r;
  r.commands = player.commands;
  r.games = player.games;
  r.unnamedEndings = player.unnamedEndings;
  r.lowFrame = player.lowFrame;
  r.highFrame = player.highFrame;
  r.endings = player.endings;
  r.exits = exits;
  r.addOutcomes(player);
  return r;
}

// Many games, one per seed, each until it ends or has had `commandsPerGame`
// commands. Two seeds in three steer the ship at the enemy in a small galaxy;
// one in six of those leaves no starbase to be rescued to.
inline SoakResult campaign(int firstSeed, int seeds, long commandsPerGame) {
  SoakResult total;
  total.lowFrame = UINTPTR_MAX;
  for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    RandomPlayer player(static_cast<std::uint64_t>(seed) * 2654435761u);
    player.commandBudget = commandsPerGame;
    player.playAgain = false;
    player.steer = seed % 3 != 0;
    if (seed % 3 != 0) {
      const bool noStarbases = seed % 6 == 5;
      player.atFirstCommand = [noStarbases](engine::GameState& s) { shrinkGalaxy(s, noStarbases); };
    }
    console::Console con(player);
    RandomClock clock(static_cast<std::uint64_t>(seed));
    app::NoDocument docs;
    app::FixedRandomBytes saltSource;
    engine::Game game(con, clock, docs, saltSource);
    game.seedOverride = static_cast<std::uint16_t>(seed);
    game.checkpoints = &player;
    game.outcomes = &player;
    engine::runGame(game);
    total.addOutcomes(player);
    total.commands += player.commands;
    total.games += player.games;
    total.unnamedEndings += player.unnamedEndings;
    for (const auto& [e, n] : player.endings) total.endings[e] += n;
    if (player.lowFrame < total.lowFrame) total.lowFrame = player.lowFrame;
    if (player.highFrame > total.highFrame) total.highFrame = player.highFrame;
  }
  return total;
}

}  // namespace reliability
