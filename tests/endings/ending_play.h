// A game played from a constructed mid-game state whose every printed line is
// kept, so an ending longer than one screen can be checked from its first line
// on, whatever scrolls away and whatever the play-again question adds after it.
#pragma once
#include <string>
#include <vector>

#include "rules/rules.h"
#include "support/test_game.h"

namespace endings_test {

struct Play {
  testing_support::RecordingTerminal term;
  console::Console con{term};
  testing_support::FixedClock clock;
  testing_support::MemoryDocs docs;
  app::SystemRandomBytes saltSource;
  engine::Game game{con, clock, docs, saltSource};

  Play() { testing_support::constructedState(game.s); }
  engine::GameState& s() { return game.s; }
  void run(engine::Entry first) { engine::runGame(game, first); }

  // Every line printed so far, the unfinished one last.
  std::vector<std::string> transcript() const { return term.lines(con.screen()); }
  // The first `n` lines of the transcript.
  std::vector<std::string> firstLines(std::size_t n) const {
    std::vector<std::string> all = transcript();
    if (all.size() > n) all.resize(n);
    return all;
  }
  // Index of the first line equal to `text`, -1 when there is none.
  int find(const std::string& text) const {
    const std::vector<std::string> all = transcript();
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k] == text) return static_cast<int>(k);
    return -1;
  }
  bool has(const std::string& text) const { return find(text) >= 0; }
  // The `n` lines from index `first` on.
  std::vector<std::string> linesFrom(int first, std::size_t n) const {
    std::vector<std::string> all = transcript();
    std::vector<std::string> out;
    for (std::size_t k = first < 0 ? all.size() : static_cast<std::size_t>(first); k < all.size() && out.size() < n; ++k)
      out.push_back(all[k]);
    return out;
  }
};

// `lines` followed by `more`.
inline std::vector<std::string> concat(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The password as the start of a game keeps it: its salted hash.
inline void choosePassword(engine::GameState& s, std::string password) {
  app::SystemRandomBytes saltSource;
  engine::keepPasswordHash(s, password, saltSource);
}

// The closing summary of a lost game with none of the 10 enemies destroyed.
inline std::vector<std::string> lostSummary(const std::string& elapsed) {
  return {"", "", "", " 0  ZARGOTHS IN " + elapsed + "  YEARS.  RATING =-5000", ""};
}

}  // namespace endings_test
