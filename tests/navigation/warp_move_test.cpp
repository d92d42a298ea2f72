// Command 0 and the move itself: the course and warp prompts with their
// refusals, the engines' shield cost and time roll, the steps across the
// sector map, blocked moves, ramming hand-offs, quadrant crossings, the
// galaxy's edge, supernova quadrants and the mission's deadline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::addEnemy;
using testing_support::constructedState;
using testing_support::TestGame;

// The screen from row 1 on must read `rows`, and nothing may follow them.
void expectScreen(const TestGame& t, const std::vector<std::string>& rows,
                  const std::string& name) {
  for (int r = 1; r <= 24; ++r) {
    // Screen rows count from 1 and the vector from 0, hence r - 1. Rows past the end of the list
    // must be blank, so an empty list demands 24 blank rows.
    const std::string want = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
    EXPECT_EQ(t.row(r), want) << name << ", row " << r;
  }
}

// One run of the prompts: `keys` are the typed lines in the order the prompts take them, and
// `rows` is the screen they must leave, with the typed text echoed after its question.
struct PromptCase {
  const char* name;
  std::vector<std::string> keys;
  Entry next;
  std::vector<std::string> rows;
  float course = 0, warp = 0;  // checked when the move goes ahead
  bool damagedEngines = false;
};

// The two ends of the course range behave differently: 9 and above is asked again, while anything
// below 1 ends the command. Course 0 goes back by CommandPrompt, not CommandInput like the other
// refusals. A warp outside 0 to 12 also ends the command, but too high a warp on damaged engines
// asks for the course again, with 0.25 as the highest speed accepted.
TEST(WarpMove, CourseAndWarpPromptsAcceptReaskOrRefuse) {
  const char* kDamaged = "WARP ENGINES ARE DAMAGED, MAXIMUM SPEED = WARP .25";
  const PromptCase cases[] = {
      {"course 0 returns through the prompt", {"0"}, Entry::CommandPrompt,
       {"COURSE (1-8.9999):? 0"}},
      {"course below 1 returns to input", {"0.5"}, Entry::CommandInput,
       {"COURSE (1-8.9999):? 0.5"}},
      {"negative course", {"-3"}, Entry::CommandInput, {"COURSE (1-8.9999):? -3"}},
      {"huge negative course", {"-1E30"}, Entry::CommandInput, {"COURSE (1-8.9999):? -1E30"}},
      {"course 9 and 1E30 are asked again", {"9", "1E30", "8.9999", "1"}, Entry::SupernovaCheck,
       {"COURSE (1-8.9999):? 9", "COURSE (1-8.9999):? 1E30", "COURSE (1-8.9999):? 8.9999",
        "WARP FACTOR (0-12):? 1"},
       8.9999f, 1},
      {"fractional course and warp", {"2.5", "0.1"}, Entry::SupernovaCheck,
       {"COURSE (1-8.9999):? 2.5", "WARP FACTOR (0-12):? 0.1"}, 2.5f, 0.1f},
      {"warp 0 is a move", {"3", "0"}, Entry::SupernovaCheck,
       {"COURSE (1-8.9999):? 3", "WARP FACTOR (0-12):? 0"}, 3, 0},
      {"warp 12 is a move", {"3", "12"}, Entry::SupernovaCheck,
       {"COURSE (1-8.9999):? 3", "WARP FACTOR (0-12):? 12"}, 3, 12},
      {"warp above 12", {"3", "12.5"}, Entry::CommandInput,
       {"COURSE (1-8.9999):? 3", "WARP FACTOR (0-12):? 12.5"}},
      {"huge warp", {"3", "1E30"}, Entry::CommandInput,
       {"COURSE (1-8.9999):? 3", "WARP FACTOR (0-12):? 1E30"}},
      {"negative warp", {"3", "-1"}, Entry::CommandInput,
       {"COURSE (1-8.9999):? 3", "WARP FACTOR (0-12):? -1"}},
      {"words are re-asked by the console", {"EAST", "2", "1"}, Entry::SupernovaCheck,
       {"COURSE (1-8.9999):? EAST", "?Redo from start", "? 2", "WARP FACTOR (0-12):? 1"}, 2, 1},
      {"overflow is re-asked by the console", {"2", "1E39", "4"}, Entry::SupernovaCheck,
       {"COURSE (1-8.9999):? 2", "WARP FACTOR (0-12):? 1E39", "Overflow", "?Redo from start",
        "? 4"},
       2, 4},
      {"damaged engines refuse 0.26 and ask the course again",
       {"2", "0.26", "6", "0.25"}, Entry::SupernovaCheck,
       {"COURSE (1-8.9999):? 2", "WARP FACTOR (0-12):? 0.26", kDamaged, "COURSE (1-8.9999):? 6",
        "WARP FACTOR (0-12):? 0.25"},
       6, 0.25f, true},
  };
  for (const PromptCase& c : cases) {
    TestGame t;
    constructedState(t.s());
    // Starting from Docked makes the change to Moving visible. It is expected in the refused cases
    // too, so the condition is set whether or not the move goes ahead.
    t.s().condition = engine::Condition::Docked;
    // A negative damage value marks the device as damaged, which is what brings in the 0.25 speed
    // limit.
    if (c.damagedEngines) t.s().damage[engine::Device::WarpEngines] = -1;
    for (const std::string& k : c.keys) t.term.line(k);
    EXPECT_EQ(t.step(Entry::WarpMove), c.next) << c.name;
    EXPECT_EQ(t.s().condition, engine::Condition::Moving) << c.name;
    // No typed line may be left over, which shows that the prompts asked as often as the case
    // expects.
    EXPECT_TRUE(t.term.empty()) << c.name;
    expectScreen(t, c.rows, c.name);
    // Refused cases leave course and warp at their defaults of 0 in the table, so comparing them
    // would mean nothing.
    if (c.next == Entry::SupernovaCheck) {
      EXPECT_EQ(t.s().course, c.course) << c.name;
      EXPECT_EQ(t.s().warp, c.warp) << c.name;
    }
  }
}

// `shieldsUp` serves only as a flag: nonzero raises the shields, and the 200 in the table never
// reaches the game.
struct EngineCase {
  float shieldsUp, warp, energy;
  float energyAfter;
  Entry next;
  bool drawsTimeRoll;
};

// Raised shields cost 50 units plus 50 per warp: warp 0.1 takes 55 (5000 to 4945) and warp 12
// takes 650 (5000 to 4350). Lowered shields cost nothing. The ship is lost when the cost leaves 0
// or less, so 100 units at warp 1 is fatal while 100.5 goes on with 0.5. The time roll is drawn at
// warp 0.2 but not at 0.1, and not when the ship is lost.
TEST(EngageEngines, ShieldCostTimeRollAndWarp12) {
  const EngineCase cases[] = {
      {0, 1, 5000, 5000, Entry::TravelEvents, true},
      {200, 0, 5000, 4950, Entry::TravelEvents, false},
      {200, 0.1f, 5000, 4945, Entry::TravelEvents, false},
      {200, 0.2f, 5000, 4940, Entry::TravelEvents, true},
      {200, 1, 5000, 4900, Entry::TravelEvents, true},
      {200, 12, 5000, 4350, Entry::Warp12, true},
      {0, 12, 5000, 5000, Entry::Warp12, true},
      {200, 1, 100.5f, 0.5f, Entry::TravelEvents, true},
      {200, 1, 100, 0, Entry::ShipDestroyedFull, false},  // the shields drain the last unit
      {200, 0, 30, -20, Entry::ShipDestroyedFull, false},
  };
  for (const EngineCase& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    s.shields = c.shieldsUp != 0 ? engine::Shields::Up : engine::Shields::Down;
    s.warp = c.warp;
    s.energy = c.energy;
    // A marker for "not drawn": a path that skips the draw must leave -1 in place.
    s.timeRoll = -1;
    // Drawing from a copy foretells the game's next number without advancing the game's own
    // generator.
    engine::Random next = s.rng;
    const float firstDraw = next.uniform();
    EXPECT_EQ(t.step(Entry::EngageEngines), c.next) << c.warp << " " << c.energy;
    EXPECT_EQ(s.energy, c.energyAfter) << c.warp << " " << c.energy;
    EXPECT_EQ(s.timeRoll, c.drawsTimeRoll ? firstDraw : -1.0f) << c.warp << " " << c.energy;
    expectScreen(t, {}, "engines");
  }
}

// An object laid on the sector map before the move; it must still be there afterwards.
struct Cell {
  int row, col;
  engine::SectorCode code;
};

// The table fills these fields by position, so a new field belongs at the end with a default; put
// anywhere else, it would shift the values of the existing rows.
struct MoveCase {
  const char* name;
  int quadRow, quadCol, row, col;
  float course, warp;
  std::vector<Cell> cells;
  Entry next;
  int endQuadRow, endQuadCol;
  // An end row of 0 stands for no final sector, as sectors count from 1. It is used when the move
  // leaves the quadrant or the ship is lost.
  int endRow, endCol;  // checked when the move ends inside the quadrant
  float stardateAfter, energyAfter;
  std::vector<std::string> rows;
  // The count starts at 1 and goes up with each warning, so it stands at 3 when the third
  // encounter comes. That one is fatal and leaves the count at 3.
  float edgeCount = 1, edgeCountAfter = 1;
  float stardate = 2500, energy = 5000;
  int novaRow = 0, novaCol = 0;  // a quadrant destroyed by a supernova
};

const char* kEdge1 = "STARSHIP ENCOUNTERS END OF GALAXY.";
const char* kEdge2 = "FOOLISH MORTAL, YOU HAVE ATTEMPTED TO VENTURE OUT OF";
const char* kEdge3 = "THE GALAXY INTO SUB-SPACE.  ON THE THIRD TIME YOU TRY";
const char* kEdge4 = "THIS, THE LIVING GOD, VOSH, WILL DESTROY YOU.";
// Closes both fatal screens, the third edge encounter and the stop in a supernova quadrant.
const char* kDie = "FOR THIS, ************ YOU DIE ****************";
const char* kNova1 = "*** HEY STUPID.  YOU WERE WARNED NOT TO STOP IN A";
const char* kNova2 = "QUADRANT WHERE A SUPERNOVA HAD OCCURRED.";

// Warp times 8, cut to a whole number, gives the steps, and each step costs 2 units: warp 0.2 is
// 1.6, so one step and 2 units; warp 1 is eight steps and 16. Time fits a quarter stardate per
// warp, rounded to a tenth: warp 1 gives 0.3 and warp 0.1 gives none. A blocked move still pays
// for its full distance in energy and time.
TEST(MoveShip, MovesFromConstructedStates) {
  const std::vector<std::string> warned = {"", kEdge1, "", kEdge2, kEdge3, kEdge4, ""};
  // Course 1 is east, 3 north, 5 west and 7 south, with row 1 at the north. A crossing counts
  // sectors across the whole galaxy: from quadrant column 4, sector 4, the ship is at 28, and 24
  // steps at warp 3 bring it to 52, in quadrant column 7. Past the edge the quadrant is held
  // within 1 to 8, and warp 12 on a diagonal, which overshoots two edges, counts as one encounter.
  // A stardate of exactly 2530 is still in time; 2530.1 loses the ship before its quadrant
  // changes.
  const MoveCase cases[] = {
      {"half warp east", 4, 4, 4, 4, 1, 0.5f, {}, Entry::CommandPrompt, 4, 4, 4, 8, 2500.1f, 4992,
       {}},
      {"warp 0 stays put", 4, 4, 4, 4, 3, 0, {}, Entry::CommandPrompt, 4, 4, 4, 4, 2500, 5000, {}},
      {"warp 0.1 takes no step and no time", 4, 4, 4, 4, 7, 0.1f, {}, Entry::CommandPrompt, 4, 4,
       4, 4, 2500, 5000, {}},
      {"warp 0.2 takes one step", 4, 4, 4, 4, 7, 0.2f, {}, Entry::CommandPrompt, 4, 4, 5, 4,
       2500.1f, 4998, {}},
      {"diagonal rounds to the nearest cell", 4, 4, 4, 4, 2, 0.5f, {}, Entry::CommandPrompt, 4, 4,
       1, 7, 2500.1f, 4992, {}},
      {"a star in the first cell", 4, 4, 4, 4, 1, 1, {{4, 5, engine::SectorCode::Star}},
       Entry::CommandPrompt, 4, 4, 4, 4, 2500.3f, 4984,
       {"", " PATHFINDER BLOCKED BY OBJECT AT SECTOR 4 - 5"}},
      {"a starbase further on", 4, 4, 4, 1, 1, 1, {{4, 6, engine::SectorCode::Starbase}},
       Entry::CommandPrompt, 4, 4, 4, 5, 2500.3f, 4984,
       {"", " PATHFINDER BLOCKED BY OBJECT AT SECTOR 4 - 6"}},
      {"a star on a diagonal is named in whole numbers", 4, 4, 8, 1, 2, 1, {{5, 4, engine::SectorCode::Star}},
       Entry::CommandPrompt, 4, 4, 6, 3, 2500.3f, 4984,
       {"", " PATHFINDER BLOCKED BY OBJECT AT SECTOR 5 - 4"}},
      // Stepping back by subtraction would round to 5-8, the enemy's cell.
      {"blocked move stops in the cell the path held", 4, 4, 1, 2, 8.150819f, 1,
       {{6, 8, engine::SectorCode::Star}, {5, 8, engine::SectorCode::Zargoth}}, Entry::CommandPrompt, 4, 4, 5, 7,
       2500.3f, 4984, {"", " PATHFINDER BLOCKED BY OBJECT AT SECTOR 6 - 8"}},
      {"out of the east side", 4, 4, 4, 4, 1, 1, {}, Entry::EnterAtRandomSector, 4, 5, 0, 0,
       2500.3f, 4984, {""}},
      {"out of the north side", 4, 4, 4, 4, 3, 1, {}, Entry::EnterAtRandomSector, 3, 4, 0, 0,
       2500.3f, 4984, {""}},
      {"out of the west side", 4, 4, 4, 4, 5, 1, {}, Entry::EnterAtRandomSector, 4, 3, 0, 0,
       2500.3f, 4984, {""}},
      {"out of the south side", 4, 4, 4, 4, 7, 1, {}, Entry::EnterAtRandomSector, 5, 4, 0, 0,
       2500.3f, 4984, {""}},
      {"the quadrant follows the whole warp distance", 4, 4, 4, 4, 1, 3, {},
       Entry::EnterAtRandomSector, 4, 7, 0, 0, 2500.8f, 4952, {""}},
      {"a diagonal crossing", 4, 4, 1, 8, 2, 2, {}, Entry::EnterAtRandomSector, 2, 6, 0, 0,
       2500.5f, 4968, {""}},
      {"north edge of the galaxy", 1, 4, 4, 4, 3, 1, {}, Entry::EnterAtRandomSector, 1, 4, 0, 0,
       2500.3f, 4984, warned, 1, 2},
      {"east edge, second warning", 4, 8, 4, 4, 1, 1, {}, Entry::EnterAtRandomSector, 4, 8, 0, 0,
       2500.3f, 4984, warned, 2, 3},
      {"south edge", 8, 4, 4, 4, 7, 1, {}, Entry::EnterAtRandomSector, 8, 4, 0, 0, 2500.3f, 4984,
       warned, 1, 2},
      {"west edge", 4, 1, 4, 4, 5, 1, {}, Entry::EnterAtRandomSector, 4, 1, 0, 0, 2500.3f, 4984,
       warned, 1, 2},
      {"warp 12 is clamped in both directions", 4, 4, 4, 4, 2, 12, {}, Entry::EnterAtRandomSector,
       1, 8, 0, 0, 2503, 4808, warned, 1, 2},
      {"third edge encounter", 1, 4, 4, 4, 3, 1, {}, Entry::EntropyDeath, 1, 4, 0, 0, 2500.3f,
       4984, {"", "YOU HAVE DARED ENTER SUB-SPACE A THIRD TIME.", kDie}, 3, 3},
      {"stopping in a supernova quadrant", 4, 4, 4, 4, 1, 1, {}, Entry::EntropyDeath, 4, 5, 0, 0,
       2500.3f, 4984, {"", kNova1, kNova2, kDie}, 1, 1, 2500, 5000, 4, 5},
      {"clamped into a supernova quadrant", 1, 4, 4, 4, 3, 1, {}, Entry::EntropyDeath, 1, 4, 0, 0,
       2500.3f, 4984, {"", kEdge1, "", kEdge2, kEdge3, kEdge4, "", kNova1, kNova2, kDie}, 1, 2,
       2500, 5000, 1, 4},
      {"time runs out", 4, 4, 4, 4, 1, 1, {}, Entry::ShipDestroyedFull, 4, 4, 0, 0, 2530.1f, 4984,
       {}, 1, 1, 2529.8f},
      {"time exactly used up still moves", 4, 4, 4, 4, 1, 0.5f, {}, Entry::CommandPrompt, 4, 4, 4,
       8, 2530, 4992, {}, 1, 1, 2529.9f},
      {"step cost may empty the store", 4, 4, 4, 4, 1, 0.5f, {}, Entry::CommandPrompt, 4, 4, 4, 8,
       2500.1f, -2, {}, 1, 1, 2500, 6},
  };
  for (const MoveCase& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s, c.quadRow, c.quadCol, c.row, c.col);
    for (const Cell& cell : c.cells) s.sectorMap.at(cell.row, cell.col) = cell.code;
    // A quadrant value of 1000 marks a supernova's remains; row 0 means the case has none.
    if (c.novaRow) s.galaxy.at(c.novaRow, c.novaCol) = engine::QuadrantValue(1000);
    s.course = c.course;
    s.warp = c.warp;
    s.edgeCount = c.edgeCount;
    s.stardate = c.stardate;
    s.energy = c.energy;
    EXPECT_EQ(t.step(Entry::MoveShip), c.next) << c.name;
    EXPECT_EQ(s.quadrant.row, c.endQuadRow) << c.name;
    EXPECT_EQ(s.quadrant.col, c.endQuadCol) << c.name;
    // Stardates with tenths are not exact in a float, so a small rounding difference is allowed.
    // Energy changes by whole units and is compared exactly.
    EXPECT_FLOAT_EQ(s.stardate, c.stardateAfter) << c.name;
    EXPECT_EQ(s.energy, c.energyAfter) << c.name;
    EXPECT_EQ(s.edgeCount, c.edgeCountAfter) << c.name;
    if (c.endRow) {
      EXPECT_EQ(s.sector.row, c.endRow) << c.name;
      EXPECT_EQ(s.sector.col, c.endCol) << c.name;
      EXPECT_EQ(s.sectorMap.at(c.endRow, c.endCol), engine::SectorCode::Ship) << c.name;
      // A ship that never left its cell, at warp 0 or with a star right beside it, must not have
      // that cell checked as vacated.
      if (c.endRow != c.row || c.endCol != c.col) {
        EXPECT_EQ(s.sectorMap.at(c.row, c.col), engine::SectorCode::Empty) << c.name;
      }
    } else {
      // The old cell is cleared even when the ship leaves the quadrant or is lost.
      EXPECT_EQ(s.sectorMap.at(c.row, c.col), engine::SectorCode::Empty) << c.name;
    }
    // Neither a blocked move nor its step back may overwrite an object. This also guards the enemy
    // at 5-8 in the rounding case.
    for (const Cell& cell : c.cells) EXPECT_EQ(s.sectorMap.at(cell.row, cell.col), cell.code) << c.name;
    expectScreen(t, c.rows, c.name);
  }
}

TEST(MoveShip, TheReplacementShipIsNamedAndPlacedByItsOwnCode) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s, 4, 4, 4, 4);
  s.replacementShip = true;
  // The flag and the map code are set separately, so the ship's cell has to be changed to match
  // the flag.
  s.sectorMap.at(4, 4) = engine::SectorCode::Replacement;
  s.sectorMap.at(4, 7) = engine::SectorCode::Star;
  s.course = 1;
  s.warp = 1;
  EXPECT_EQ(t.step(Entry::MoveShip), Entry::CommandPrompt);
  // The star at column 7 stops the ship after two steps, in column 6.
  EXPECT_EQ(s.sectorMap.at(4, 6), engine::SectorCode::Replacement);
  EXPECT_EQ(t.row(2), " DERIVA RAVIVO BLOCKED BY OBJECT AT SECTOR 4 - 7");
}

TEST(MoveShip, EnemiesInThePathAreHandedToRamming) {
  // A row of 0 afterwards means the commander's list entry was cleared. Ramming an ordinary enemy
  // must leave both entries alone.
  struct RamCase {
    bool commander;
    float firstEntryRowAfter, secondEntryRowAfter;
  };
  const RamCase cases[] = {{false, 4, 4}, {true, 0, 4}};
  for (const RamCase& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s, 4, 4, 4, 4);
    addEnemy(s, 4, 7, 200, c.commander);
    // Two list entries name this quadrant; only the first goes before ramming.
    s.commanders[1].row = 4, s.commanders[1].col = 4;
    s.commanders[2].row = 4, s.commanders[2].col = 4;
    s.course = 1;
    s.warp = 1;
    EXPECT_EQ(t.step(Entry::MoveShip), Entry::RammingCollision);
    EXPECT_EQ(s.rammedCell, (engine::Position{4, 7}));
    // At the hand-off the ship's position is already the enemy's cell, unlike a blocked move,
    // which steps back. It is compared with a tolerance because it may carry rounding from the
    // steps.
    EXPECT_NEAR(s.sector.row, 4, 1e-5);
    EXPECT_NEAR(s.sector.col, 7, 1e-5);
    // The ship's old cell is already empty when ramming takes over, and the full time and energy
    // of the move have been charged.
    EXPECT_EQ(s.sectorMap.at(4, 4), engine::SectorCode::Empty);
    EXPECT_EQ(s.stardate, 2500.3f);
    EXPECT_EQ(s.energy, 4984);
    EXPECT_EQ(s.commanders[1].row, c.firstEntryRowAfter);
    EXPECT_EQ(s.commanders[2].row, c.secondEntryRowAfter);
    expectScreen(t, {}, "ramming");
  }
}

TEST(TravelSequence, CommandZeroRunsTheFourStagesInOrder) {
  TestGame t;
  constructedState(t.s(), 4, 4, 4, 4);
  t.term.line("1");
  t.term.line("0.5");
  std::vector<Entry> seen;
  // Each returned entry is fed back in as the next stage. The limit of 10 keeps a wrong hand-off
  // from looping forever.
  for (Entry e = Entry::WarpMove; e != Entry::CommandPrompt && seen.size() < 10;) {
    e = t.step(e);
    seen.push_back(e);
  }
  // The list holds what each stage returned, so it leaves out the starting WarpMove and ends with
  // the CommandPrompt that stops the loop.
  const std::vector<Entry> want = {Entry::SupernovaCheck, Entry::EngageEngines,
                                   Entry::TravelEvents, Entry::MoveShip, Entry::CommandPrompt};
  EXPECT_EQ(seen, want);
  // Half warp is four steps, which takes the ship from column 4 to column 8, still inside the
  // quadrant.
  EXPECT_EQ(t.s().sectorMap.at(4, 8), engine::SectorCode::Ship);
}

}  // namespace
