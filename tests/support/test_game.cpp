// Test support: the scripted game, its transcript, and hand-built quadrants.
#include "support/test_game.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {
// Reads the lines in place by reference, so the vector it was given must outlive the reader; past
// the last line readLine returns false and leaves `line` untouched.
class MemoryReader : public engine::DocumentReader {
 public:
  explicit MemoryReader(const std::vector<std::string>& lines) : lines_(lines) {}
  bool readLine(std::string& line) override {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
};

// Each cell's PC code becomes one raw byte, so box characters compare as single bytes, not UTF-8.
// Only spaces are trimmed, and only at the end.
std::string rowText(const terminal::Screen& screen, int r) {
  std::string out;
  for (int c = 1; c <= terminal::kCols; ++c) out += static_cast<char>(screen.at(r, c).code);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

// Every call gives a fresh reader that starts at the first line and borrows this object's `lines`.
std::unique_ptr<engine::DocumentReader> MemoryDocs::open() {
  if (missing) return nullptr;
  return std::make_unique<MemoryReader>(lines);
}

// The text and cells are copied at once, because the screen row may scroll or be overwritten
// afterwards.
void RecordingTerminal::changed(const terminal::Screen& screen, terminal::ScreenChange change) {
  if (change.kind == terminal::ScreenChange::Kind::LineEnd)
    lineEnds_.push_back(Row{change.row, rowText(screen, change.row), screen.row(change.row)});
}

// The cursor's row is added even when it is blank, so the result is never empty.
std::vector<std::string> RecordingTerminal::lines(const terminal::Screen& screen) const {
  std::vector<std::string> out;
  for (const Row& r : lineEnds_) out.push_back(r.text);
  out.push_back(rowText(screen, screen.cursorRow));
  return out;
}

TestGame::TestGame() { game.seedOverride = 1; }

std::string TestGame::row(int r) const { return rowText(con.screen(), r); }

std::string TestGame::colours(int r) const {
  std::string out;
  int c = 1;
  while (c <= terminal::kCols) {
    // The inner loop starts on this very cell, so each run has at least one cell and the outer
    // loop moves on. Background colours play no part.
    const terminal::Cell& first = con.screen().at(r, c);
    int n = 0;
    while (c <= terminal::kCols && con.screen().at(r, c).fg == first.fg &&
           con.screen().at(r, c).blink == first.blink) {
      ++c;
      ++n;
    }
    if (!out.empty()) out += ' ';
    out += std::to_string(first.fg) + (first.blink ? "b" : "") + "x" + std::to_string(n);
  }
  return out;
}

std::string TestGame::screenText() const {
  std::string out;
  for (int r = 1; r <= terminal::kRows; ++r) {
    if (r > 1) out += '\n';
    out += row(r);
  }
  return out;
}

std::vector<std::string> shownRows(const TestGame& t) {
  std::vector<std::string> rows;
  // Stops at row 24, so text on row 25 shows up in screenText() but not here.
  for (int r = 1; r <= 24; ++r) rows.push_back(t.row(r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::string shownText(const TestGame& t) { return joinedLines(shownRows(t)); }

// With the top five bits of the state clear the output is not rotated, and
// its bits are bits 27-58 of state ^ (state >> 18), which can be solved from
// the top down.
void forceNextDraw(engine::Random& rng, float draw) {
  // Puts the draw's 24 bits at the top of a 32-bit output: 0.5 becomes 8388608, then 0x80000000.
  const std::uint32_t out = static_cast<std::uint32_t>(draw * 16777216.0f) << 8;
  std::uint64_t state = 0;
  for (int j = 31; j >= 0; --j) {
    // Output bit j is state bit 27+j xor state bit 45+j, so the higher bit must be settled first.
    // For 0.5, j = 31 sets bit 58; at j = 13 that bit is `above`, so bit 40 is set to cancel it.
    const std::uint64_t above = 45 + j <= 63 ? (state >> (45 + j)) & 1u : 0u;
    state |= ((static_cast<std::uint64_t>(out >> j) & 1u) ^ above) << (27 + j);
  }
  rng.state = state;
  // The check draws from a copy, leaving the forced draw unused in `rng`.
  engine::Random copy = rng;
  if (copy.uniform() != draw) ADD_FAILURE() << "cannot force the draw " << draw;
}

void queueStartOfGame(TestGame& t, int version, const std::string& password,
                      const std::string& ordersAnswer) {
  t.term.type(" ");
  t.term.line(std::to_string(version));
  t.term.line(password);
  t.term.line(ordersAnswer);
}

engine::Condition conditionNamed(std::string_view name) {
  // The scan ends at Ridiculous, so a condition numbered above it would not be found.
  for (int c = 0; c <= static_cast<int>(engine::Condition::Ridiculous); ++c)
    if (engine::conditionName(static_cast<engine::Condition>(c)) == name) return static_cast<engine::Condition>(c);
  ADD_FAILURE() << "no condition is named " << name;
  return engine::Condition::Unknown;
}

void constructedState(engine::GameState& s, int quadRow, int quadCol, int sectorRow, int sectorCol) {
  // Wipes everything set before, the generator included, so call this ahead of addEnemy and
  // forceNextDraw.
  s = engine::GameState{};
  s.rng.seed(1);
  s.gameVersion = engine::GameVersion::Regular;
  s.fullEnergy = 5000;
  s.energy = 5000;
  s.torpedoes = 13;
  s.zargothEnergy = 200;
  s.edgeCount = 1;
  s.startStardate = 2500;
  s.stardate = 2500;
  s.missionYears = 30;
  s.shieldEnergy = 3000;
  s.shortRangeScans = 1;
  s.condition = engine::Condition::Green;
  s.conditionColour = engine::ConditionColour::Green;
  s.zargothsLeft = 10;
  s.zargothsStart = 10;
  s.starbasesTotal = 1;
  s.teleportLimit = 2;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) s.knownGalaxy.at(r, c) = engine::QuadrantValue::notYetSeen();
  s.quadrant.row = static_cast<float>(quadRow);
  s.quadrant.col = static_cast<float>(quadCol);
  s.sector.row = static_cast<float>(sectorRow);
  s.sector.col = static_cast<float>(sectorCol);
  // The map must mark the same sector as s.sector.
  s.sectorMap.at(sectorRow, sectorCol) = engine::SectorCode::Ship;
}

void addEnemy(engine::GameState& s, int row, int col, float energy, bool commander) {
  // Records count from 1, and one with no energy left is free; an enemy added with energy 0 would
  // have its record reused by the next call.
  int i = 1;
  while (i < engine::kEnemySlots && s.enemies[i].energy > 0) ++i;
  s.enemies[i].at.row = static_cast<float>(row);
  s.enemies[i].at.col = static_cast<float>(col);
  s.enemies[i].energy = energy;
  s.sectorMap.at(row, col) = commander ? engine::SectorCode::Commander : engine::SectorCode::Zargoth;
  // The count and map change before the galaxy value is rewritten, so that it can take in the new
  // enemy. zargothsLeft stays as it was; a test that relies on the total sets it itself.
  s.quadZargoths += 1;
  engine::rewriteGalaxyValue(s);
}

}  // namespace testing_support
