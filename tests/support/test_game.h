// Test support: a whole game on the scripted backend with a fixed clock and an
// in-memory instructions document, plus ways to read the virtual screen back.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/host.h"
#include "terminal/scripted.h"

namespace testing_support {

class FixedClock : public engine::Clock {
 public:
  std::string time = "10:15:07";
  std::uint16_t day = 20150;  // 2025-03-03
  std::string timeOfDay() override { return time; }
  std::uint16_t dayNumber() override { return day; }
};

// A document held in memory; `missing` makes it fail to open.
class MemoryDocs : public engine::DocumentSource {
 public:
  std::vector<std::string> lines;
  bool missing = false;
  std::unique_ptr<engine::DocumentReader> open() override;
};

// The scripted backend that also keeps the game's teletype output: every row
// as a line of output ends on it (a line break, or a write past the last
// column), with its colours as they were then. Rows that scroll away or are
// drawn over later stay readable here.
class RecordingTerminal : public terminal::ScriptedTerminal {
 public:
  struct Row {
    int row;
    std::string text;                                  // trailing blanks trimmed
    std::array<terminal::Cell, terminal::kCols> cells;
  };
  void changed(const terminal::Screen& screen, terminal::ScreenChange change) override;
  const std::vector<Row>& lineEnds() const { return lineEnds_; }
  // The texts of those rows, then the cursor's current row.
  std::vector<std::string> lines(const terminal::Screen& screen) const;

 private:
  std::vector<Row> lineEnds_;
};

struct TestGame {
  TestGame();
  RecordingTerminal term;
  console::Console con{term};
  FixedClock clock;
  MemoryDocs docs;
  app::SystemRandomBytes saltSource;
  engine::Game game{con, clock, docs, saltSource};

  engine::GameState& s() { return game.s; }
  // Text of screen row r (1-25), trailing blanks trimmed.
  std::string row(int r) const;
  // All 25 rows joined by '\n', trailing blanks trimmed on each.
  std::string screenText() const;
  // Foreground colour of the cell at (r, c).
  int fg(int r, int c) const { return con.screen().at(r, c).fg; }
  bool blink(int r, int c) const { return con.screen().at(r, c).blink; }
  // The colours of screen row r as runs, e.g. "9x20 12x60" (a "b" after the
  // colour marks blinking cells): compact enough to pin whole screens.
  std::string colours(int r) const;
  // Every line written so far, as the plain backend's transcript would show it.
  std::vector<std::string> transcript() const { return term.lines(con.screen()); }

  // Run entries from `first` until the game ends or the queued keys run out.
  void run(engine::Entry first = engine::Entry::StartUp) { engine::runGame(game, first); }
  // Run one entry and return the next.
  engine::Entry step(engine::Entry e) { return engine::run(e, game); }
};

// Queue the keys that play the start of a game: the title's space bar, the
// version (1 short, 2 regular), the password and the answer to the orders'
// question. Every whole-game test starts through here, so a change to the
// start of a game changes only this helper.
void queueStartOfGame(TestGame& t, int version, const std::string& password = "SECRET",
                      const std::string& ordersAnswer = "N");

// What the screen shows from row 1, trailing empty rows left out: as rows,
// and as one text with a line break after each row.
std::vector<std::string> shownRows(const TestGame& t);
std::string shownText(const TestGame& t);
// Lines joined with a line break after each.
std::string joinedLines(const std::vector<std::string>& lines);

// Draws are whole multiples of 2^-24.
inline constexpr float kDrawStep = 1.0f / 16777216.0f;
// Set the generator so that its next draw is exactly `draw` (a multiple of
// kDrawStep), to hit a rule's boundary exactly.
void forceNextDraw(engine::Random& rng, float draw);

// The condition the status panel names `name`.
engine::Condition conditionNamed(std::string_view name);

// Build a quadrant by hand: an empty 8 x 8 map with the ship at (row, col),
// every starting value of a fresh game, galaxy values of 0.
void constructedState(engine::GameState& s, int quadRow = 4, int quadCol = 4, int sectorRow = 4,
                      int sectorCol = 4);
// Put an enemy (code 2, or 6 for a commander) into the next free record.
void addEnemy(engine::GameState& s, int row, int col, float energy = 200, bool commander = false);

}  // namespace testing_support
