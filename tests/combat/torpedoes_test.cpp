// Photon torpedoes: the printed track for every course, what each kind of
// object does to a torpedo and a torpedo to it, spreads, misfires, and the
// refusals and bad answers of the command.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::TestGame;
using testing_support::addEnemy;
using testing_support::constructedState;

// The first seed whose chance draws, taken in order, fall in the given ranges
// of whole hundredths. Each test states the draws it needs; this finds them.
std::uint64_t seedForChances(std::initializer_list<std::pair<int, int>> wanted) {
  // Each seed is tried on a fresh state, so the draws tested are the first ones after seeding. A
  // test must therefore seed just before the step it plays, and its list must follow the engine's
  // order of draws; an extra draw in between shifts all later ranges.
  for (std::uint64_t seed = 1; seed < 100000; ++seed) {
    engine::GameState s;
    s.rng.seed(seed);
    bool fits = true;
    for (const auto& [lo, hi] : wanted) {
      // Rounded to whole hundredths so that the ranges can be inclusive integers: {15, 15} asks
      // for exactly 0.15 without comparing floats.
      const long k = std::lround(engine::drawChance(s) * 100.0f);
      if (k < lo || k > hi) {
        fits = false;
        break;
      }
    }
    if (fits) return seed;
  }
  // Marks the calling test as failed but does not stop it; the 1 returned below only lets it run
  // to its end.
  ADD_FAILURE() << "no seed gives the wanted chance draws";
  return 1;
}

// A launch that does not misfire.
constexpr std::pair<int, int> kTrueLaunch{0, 91};
// Together with the range above it covers 0 to 100 without a gap: 0.91 still launches true and
// 0.92 misfires.
constexpr std::pair<int, int> kMisfire{92, 100};
// An enemy met on the first cell cannot evade; this draw is taken anyway.
constexpr std::pair<int, int> kAnyDraw{0, 100};
// The upper end belongs to the damaged side, so 0.15 damages and 0.16 destroys; two cases below
// test that edge.
constexpr std::pair<int, int> kDamaged{0, 15};
constexpr std::pair<int, int> kDestroyed{16, 100};

// This copy lives in the file's own unnamed namespace, so it cannot clash at link time with a
// helper of the same name in another test.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A single torpedo on `course` with the given seed, from the ship's sector.
Entry fireSingle(TestGame& t, const std::string& course, std::uint64_t seed) {
  // Seeded last, after all setup, so that the launch is the first draw. Calling this twice with
  // one seed repeats the same draws.
  t.s().rng.seed(seed);
  // "N" declines the spread, which leaves the course as the only other question.
  t.term.line("N");
  t.term.line(course);
  return t.step(Entry::FireTorpedoes);
}

TEST(TorpedoTrack, PrintsEveryCellForTheEightCoursesFromACornerAndTheCentre) {
  // Courses run counterclockwise in eighths of a turn: 1 is east, 3 north (towards row 1), 5 west
  // and 7 south. An empty cell list means that the first step already leaves the map.
  struct Case {
    int row, col;
    const char* course;
    std::vector<std::string> cells;  // the cell lines after "TORPEDO TRACK:"
  };
  // Diagonal steps of 0.7071 land twice in some cells; courses 3, 5 and 7
  // drift by far less than half a cell.
  const Case cases[] = {
      {1, 1, "1", {"1 - 2", "1 - 3", "1 - 4", "1 - 5", "1 - 6", "1 - 7", "1 - 8"}},
      {1, 1, "2", {}},
      {1, 1, "3", {}},
      {1, 1, "4", {}},
      {1, 1, "5", {}},
      {1, 1, "6", {}},
      {1, 1, "7", {"2 - 1", "3 - 1", "4 - 1", "5 - 1", "6 - 1", "7 - 1", "8 - 1"}},
      {1, 1, "8",
       {"2 - 2", "2 - 2", "3 - 3", "4 - 4", "5 - 5", "5 - 5", "6 - 6", "7 - 7", "7 - 7", "8 - 8"}},
      {4, 4, "1", {"4 - 5", "4 - 6", "4 - 7", "4 - 8"}},
      {4, 4, "2", {"3 - 5", "3 - 5", "2 - 6", "1 - 7"}},
      {4, 4, "3", {"3 - 4", "2 - 4", "1 - 4"}},
      {4, 4, "4", {"3 - 3", "3 - 3", "2 - 2", "1 - 1"}},
      {4, 4, "5", {"4 - 3", "4 - 2", "4 - 1"}},
      {4, 4, "6", {"5 - 3", "5 - 3", "6 - 2", "7 - 1"}},
      {4, 4, "7", {"5 - 4", "6 - 4", "7 - 4", "8 - 4"}},
      {4, 4, "8", {"5 - 5", "5 - 5", "6 - 6", "7 - 7", "8 - 8", "8 - 8"}},
  };
  // One draw is enough, because these tracks meet nothing that would need an evasion or damage
  // draw. The same seed serves every case.
  const std::uint64_t seed = seedForChances({kTrueLaunch});
  for (const Case& c : cases) {
    TestGame t;
    // The quadrant holds no enemy, so no return fire follows and the whole screen can be compared.
    // For course 8 from 1-1 the position goes 1.71, 2.41, 3.12, 3.83, 4.54, 5.24 and so on,
    // rounded to 2, 2, 3, 4, 5, 5.
    constructedState(t.s(), 4, 4, c.row, c.col);
    EXPECT_EQ(fireSingle(t, c.course, seed), Entry::CommandPrompt);

    std::vector<std::string> expected = {"DO YOU WISH TO FIRE A SPREAD:? N",
                                         std::string("TORPEDO COURSE (1-8.9999):? ") + c.course};
    if (c.cells.empty()) {
      // Straight out of the map: the track line is ended at once.
      expected.push_back("TORPEDO TRACK:");
    } else {
      // The first cell shares the line with the heading; each later one has its own line, starting
      // with a space, and a blank line closes the track.
      expected.push_back("TORPEDO TRACK: " + c.cells[0]);
      for (std::size_t k = 1; k < c.cells.size(); ++k) expected.push_back(" " + c.cells[k]);
      expected.push_back("");
    }
    expected.push_back("TORPEDO MISSED");
    EXPECT_EQ(testing_support::shownText(t), testing_support::joinedLines(expected)) << c.row << "-" << c.col << " course " << c.course;
    // A torpedo that leaves the map at once is used up like any other: 13 - 1 = 12.
    EXPECT_EQ(t.s().torpedoes, 12);
  }
}

TEST(TorpedoHits, EachKindOfObjectStopsTheTorpedo) {
  struct Case {
    const char* what;
    engine::SectorCode code;
    int col;  // on row 4, east of the ship at 4-4 (course 1)
    // The draws come in the order launch, evasion, damage. Stars and starbases need only the
    // launch, and an enemy that evades is never given a damage draw.
    std::initializer_list<std::pair<int, int>> draws;
    std::vector<std::string> message;
    // Also tells whether the object is still there: 0 means it is gone from the map, for stars and
    // starbases as well.
    float energyLeft;  // of the enemy record, where there is one
  };
  const Case cases[] = {
      {"star", engine::SectorCode::Star, 6, {kTrueLaunch}, {"", "***STAR DESTROYED***"}, 0},
      {"starbase",
       engine::SectorCode::Starbase,
       6,
       {kTrueLaunch},
       {"", "***STARBASE DESTROYED ... CONGRATULATIONS***"},
       0},
      {"enemy destroyed on the first cell",
       engine::SectorCode::Zargoth,
       5,
       {kTrueLaunch, kAnyDraw, kDestroyed},
       {"", "*** ZARGOTH DESTROYED ***"},
       0},
      {"enemy damaged on the first cell",
       engine::SectorCode::Zargoth,
       5,
       {kTrueLaunch, kAnyDraw, kDamaged},
       {"", "** ZARGOTH EVASIVE ACTION---", "* ZARGOTH DAMAGED BUT NOT DESTROYED *"},
       80},
      {"enemy damaged at exactly 0.15",
       engine::SectorCode::Zargoth,
       5,
       {kTrueLaunch, kAnyDraw, {15, 15}},
       {"", "** ZARGOTH EVASIVE ACTION---", "* ZARGOTH DAMAGED BUT NOT DESTROYED *"},
       80},
      {"enemy destroyed at 0.16",
       engine::SectorCode::Zargoth,
       5,
       {kTrueLaunch, kAnyDraw, {16, 16}},
       {"", "*** ZARGOTH DESTROYED ***"},
       0},
      // Met on the third cell (two steps before it): it evades below 0.06.
      {"enemy evades",
       engine::SectorCode::Zargoth,
       7,
       {kTrueLaunch, {0, 5}},
       {"", "** ZARGOTH EVASIVE ACTION---", "* TORPEDO MISSED *"},
       200},
      {"enemy on the third cell does not evade at 0.06",
       engine::SectorCode::Zargoth,
       7,
       {kTrueLaunch, {6, 6}, kDestroyed},
       {"", "*** ZARGOTH DESTROYED ***"},
       0},
      {"commander destroyed",
       engine::SectorCode::Commander,
       5,
       {kTrueLaunch, kAnyDraw, kDestroyed},
       {"", "*** ZARGOTH DESTROYED ***"},
       0},
  };
  for (const Case& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s, 3, 5, 4, 4);
    // One star and one starbase make the galaxy value 11, or 111 with an enemy, so the loss of any
    // one kind shows in its own digit: 10, 1 or 11.
    s.quadStars = 1;
    s.quadStarbases = 1;
    s.starbasesTotal = 2;
    // The commander entry points at this quadrant in every case, so killing an ordinary enemy here
    // also proves that the entry is not cleared by mistake.
    s.commanders[2].row = 3;
    s.commanders[2].col = 5;
    const bool enemy = c.code == engine::SectorCode::Zargoth || c.code == engine::SectorCode::Commander;
    // An enemy needs both a record and a mark on the map, which addEnemy provides; a star or
    // starbase is only a mark.
    if (enemy) addEnemy(s, 4, c.col, 200, c.code == engine::SectorCode::Commander);
    else s.sectorMap.at(4, c.col) = c.code;
    // The counts were set by hand, so the galaxy value must be worked out again before it is taken
    // as the starting point.
    engine::rewriteGalaxyValue(s);
    const float galaxyBefore = s.galaxy.at(3, 5).number();

    fireSingle(t, "1", seedForChances(c.draws));

    std::vector<std::string> track;
    // The object's own cell is part of the track: at column 6 the cells are 4-5 and 4-6, and the
    // message follows.
    for (int col = 5; col <= c.col; ++col) track.push_back(" 4 - " + std::to_string(col));
    track[0] = "TORPEDO TRACK:" + track[0];
    std::string expected = testing_support::joinedLines(track) + testing_support::joinedLines(c.message);
    // Only this part is compared, because an enemy that survives fires back and adds lines that
    // depend on later draws.
    EXPECT_TRUE(contains(testing_support::shownText(t), expected)) << c.what << "\n" << testing_support::shownText(t);

    const bool stillThere = c.energyLeft > 0;
    EXPECT_EQ(s.sectorMap.at(4, c.col), stillThere ? c.code : engine::SectorCode::Empty) << c.what;
    if (enemy) {
      // A torpedo kill leaves the record at exactly 0, a damaging hit at 200 x 0.4 = 80, and an
      // evaded one at the full 200.
      EXPECT_EQ(s.enemies[1].energy, c.energyLeft) << c.what;
      EXPECT_EQ(s.quadZargoths, stillThere ? 1 : 0) << c.what;
      EXPECT_EQ(s.zargothsLeft, stillThere ? 10 : 9) << c.what;
      // One enemy is worth 100 in the galaxy value, so a kill turns 111 into 11 and leaves the
      // star and starbase digits alone.
      EXPECT_EQ(s.galaxy.at(3, 5).number(), stillThere ? galaxyBefore : galaxyBefore - 100) << c.what;
    }
    // Only a destroyed commander leaves the commander list.
    EXPECT_EQ(s.commanders[2].row, c.code == engine::SectorCode::Commander && !stillThere ? 0 : 3) << c.what;
    if (c.code == engine::SectorCode::Star) {
      EXPECT_EQ(s.quadStars, 0);
      EXPECT_EQ(s.galaxy.at(3, 5).number(), 10);
    }
    if (c.code == engine::SectorCode::Starbase) {
      EXPECT_EQ(s.quadStarbases, 0);
      EXPECT_EQ(s.starbasesTotal, 1);
      // Destroying a starbase also changes the ship's condition, besides lowering both starbase
      // counts.
      EXPECT_EQ(s.condition, engine::Condition::Ridiculous);
      EXPECT_EQ(s.galaxy.at(3, 5).number(), 1);
    } else {
      EXPECT_EQ(s.starbasesTotal, 2) << c.what;
    }
  }
}

TEST(TorpedoHits, ADamagedEnemyKeepsFortyPercentEachTime) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  addEnemy(s, 4, 5);
  const std::uint64_t seed = seedForChances({kTrueLaunch, kAnyDraw, kDamaged});
  // Far enough for the return fire not to matter here.
  s.energy = 100000;
  fireSingle(t, "1", seed);
  EXPECT_EQ(s.enemies[1].energy, 80);
  // The same seed gives the same damaging draws again, so the second hit works on what the first
  // one left: 80 x 0.4 = 32, not another fixed loss of 120.
  fireSingle(t, "1", seed);
  EXPECT_EQ(s.enemies[1].energy, 32);
  EXPECT_EQ(s.torpedoes, 11);
}

TEST(TorpedoHits, FindsTheEnemyRecordInTheLastPlacesOfTheTable) {
  // A crowded quadrant: the enemy the torpedo meets is record 12.
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s, 4, 4, 1, 1);
  // The eleven others fill row 8 and then 7-1 to 7-3, well off the torpedo's path along row 1. The
  // target at 1-2, next to the ship, is added last and so becomes record 12.
  for (int k = 1; k <= 11; ++k) addEnemy(s, 8 - (k - 1) / 8, 1 + (k - 1) % 8, 200);
  addEnemy(s, 1, 2, 200);
  s.energy = 1e9f;
  fireSingle(t, "1", seedForChances({kTrueLaunch, kAnyDraw, kDamaged}));
  EXPECT_EQ(s.enemies[12].energy, 80);
  // The damage must go to the record whose position matches, not to the first one in the table.
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(s.enemies[k].energy, 200) << k;
}

TEST(TorpedoHits, AnEnemyMarkWithoutARecordIsClearedWithoutTouchingTheTable) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  // Only the mark and the count are set, with no addEnemy, so the search for a matching record
  // finds nothing.
  s.sectorMap.at(4, 5) = engine::SectorCode::Zargoth;
  s.quadZargoths = 1;
  EXPECT_EQ(fireSingle(t, "1", seedForChances({kTrueLaunch, kAnyDraw, kDestroyed})),
            Entry::CommandPrompt);
  EXPECT_EQ(s.sectorMap.at(4, 5), engine::SectorCode::Empty);
  EXPECT_EQ(s.quadZargoths, 0);
  // Every record must still be blank, the one at index 0 included; a failed search must not write
  // to some fallback place.
  for (const engine::Enemy& e : s.enemies) {
    EXPECT_EQ(e.at, engine::Position{});
    EXPECT_EQ(e.energy, 0);
  }
}

TEST(TorpedoHits, TheShipsOwnCellsAreFlownThrough) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s, 4, 4, 4, 1);
  // The ship itself stands at 4-1, so this second ship mark lies in the torpedo's path. It must be
  // passed over, neither stopping the torpedo nor ending the track.
  s.sectorMap.at(4, 3) = engine::SectorCode::Replacement;  // not a real position, only a mark in the way
  s.sectorMap.at(4, 6) = engine::SectorCode::Star;
  s.quadStars = 1;
  fireSingle(t, "1", seedForChances({kTrueLaunch}));
  // The track runs on past 4-3 without a message and ends at the star on 4-6, the first thing that
  // stops it.
  EXPECT_TRUE(contains(testing_support::shownText(t), " 4 - 3\n 4 - 4\n 4 - 5\n 4 - 6\n\n***STAR DESTROYED***"))
      << testing_support::shownText(t);
}

TEST(TorpedoHits, TheStarbaseTheShipIsDockedAtNoLongerShieldsIt) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  s.sectorMap.at(4, 5) = engine::SectorCode::Starbase;
  s.quadStarbases = 1;
  // Being docked would shield the ship from the return fire. The condition has to change before
  // the enemies answer, or the hit expected below would not land.
  s.condition = engine::Condition::Docked;
  addEnemy(s, 8, 8);
  EXPECT_EQ(fireSingle(t, "1", seedForChances({kTrueLaunch})), Entry::CommandPrompt);
  const std::string screen = testing_support::shownText(t);
  // The single space after the blank line is the start of the first hit's number, so the return
  // fire follows the message directly.
  EXPECT_TRUE(contains(screen, "***STARBASE DESTROYED ... CONGRATULATIONS***\n\n "))
      << screen;
  EXPECT_FALSE(contains(screen, "STARBASE SHIELDS PROTECT")) << screen;
  EXPECT_TRUE(contains(screen, "UNIT HIT ON PATHFINDER FROM ZARGOTH, SECTOR 8 - 8")) << screen;
  EXPECT_EQ(s.condition, engine::Condition::Ridiculous);
}

TEST(TorpedoHits, APseudoStarLeavesTheStarCountAtZero) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  s.sectorMap.at(4, 5) = engine::SectorCode::Star;  // a star the galaxy value does not count
  // Makes the right galaxy value 10, so that a star count taken below zero would show up as 9.
  s.quadStarbases = 1;
  fireSingle(t, "1", seedForChances({kTrueLaunch}));
  EXPECT_TRUE(contains(testing_support::shownText(t), "***STAR DESTROYED***"));
  EXPECT_EQ(s.quadStars, 0);
  EXPECT_EQ(s.galaxy.at(4, 4).number(), 10);
}

TEST(TorpedoHits, TheEnemiesAnswerASingleTorpedo) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  addEnemy(s, 8, 8, 200);
  s.energy = 10;  // too weak to outlast the return fire
  s.replacementShip = true;  // no surrender offer for the replacement ship
  // Course 5 flies west, away from the enemy at 8-8, which is left unharmed to fire. The hit uses
  // up the 10 units and the ship is lost.
  EXPECT_EQ(fireSingle(t, "5", seedForChances({kTrueLaunch})), Entry::ShipDestroyedFull);
  EXPECT_TRUE(contains(testing_support::shownText(t), "UNIT HIT ON DERIVA RAVIVO FROM ZARGOTH, SECTOR 8 - 8"))
      << testing_support::shownText(t);
}

TEST(TorpedoSpread, FliesThreeCoursesAroundTheTypedOneWithoutReturnFireBetween) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s, 4, 4, 4, 4);
  addEnemy(s, 8, 8, 200);
  // Three launch draws are enough, since none of the three tracks meets anything.
  s.rng.seed(seedForChances({kTrueLaunch, kTrueLaunch, kTrueLaunch}));
  t.term.line("Y");
  t.term.line("3");
  t.term.line("0.3");
  EXPECT_EQ(t.step(Entry::FireTorpedoes), Entry::CommandPrompt);
  // 2.7, 3 and 3.3: all three go north, the outer two drifting east and
  // west by a quarter of a cell each step.
  const std::string screen = testing_support::shownText(t);
  // An offset of 0.3 is 13.5 degrees, which drifts about 0.23 of a column per step. After three
  // steps the column is 4.70 for course 2.7, rounded to 5, and 3.30 for course 3.3, rounded to 3.
  // No hit may stand between the torpedoes.
  EXPECT_TRUE(contains(screen,
                       "SPREAD ANGLE (0.05-0.30):? 0.3\n"
                       "NUMBER 1 TORPEDO TRACK: 3 - 4\n 2 - 4\n 1 - 5\n\nTORPEDO MISSED\n"
                       "NUMBER 2 TORPEDO TRACK: 3 - 4\n 2 - 4\n 1 - 4\n\nTORPEDO MISSED\n"
                       "NUMBER 3 TORPEDO TRACK: 3 - 4\n 2 - 4\n 1 - 3\n\nTORPEDO MISSED\n"
                       "\n"))
      << screen;
  // The enemy answers once, after the whole spread.
  std::size_t hits = 0;
  for (std::size_t at = screen.find("UNIT HIT ON"); at != std::string::npos;
       at = screen.find("UNIT HIT ON", at + 1))
    ++hits;
  // One enemy firing once gives one line; an answer after each torpedo would give three.
  EXPECT_EQ(hits, 1u);
  EXPECT_EQ(s.torpedoes, 10);
}

TEST(TorpedoSpread, CoursesWrapBackIntoTheCompass) {
  // 1.02 and 0.05 fly on 8.97, 1.02 and 1.07.
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  // 1.02 - 0.05 = 0.97 lies below the first course, so 8 is added to give 8.97. That is only 1.35
  // degrees off east, about 0.1 of a row over four steps.
  s.rng.seed(seedForChances({kTrueLaunch, kTrueLaunch, kTrueLaunch}));
  t.term.line("Y");
  t.term.line("1.02");
  t.term.line("0.05");
  t.step(Entry::FireTorpedoes);
  // 8.97 is just south of east: the first torpedo stays on row 4.
  EXPECT_TRUE(contains(testing_support::shownText(t), "NUMBER 1 TORPEDO TRACK: 4 - 5\n 4 - 6\n 4 - 7\n 4 - 8\n"));
}

TEST(TorpedoSpread, ThatClearsTheQuadrantFiresAllThreeAndDrawsNoReturnFire) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  addEnemy(s, 3, 4);  // met on the first cell by torpedo 1, on course 2.95
  s.energy = 0;       // no energy check follows a spread that cleared the quadrant
  // Five draws in flight order: launch, evasion and destruction for the first torpedo, then one
  // launch each for the other two, which meet nothing.
  s.rng.seed(seedForChances({kTrueLaunch, kAnyDraw, kDestroyed, kTrueLaunch, kTrueLaunch}));
  t.term.line("Y");
  t.term.line("3");
  t.term.line("0.05");
  // The prompt is reached with energy 0, where a single torpedo answered by enemy fire can lose
  // the ship.
  EXPECT_EQ(t.step(Entry::FireTorpedoes), Entry::CommandPrompt);
  const std::string screen = testing_support::shownText(t);
  EXPECT_TRUE(contains(screen, "NUMBER 3 TORPEDO TRACK:")) << screen;
  EXPECT_FALSE(contains(screen, "UNIT HIT ON")) << screen;
  // All three are spent even though the first one already cleared the quadrant; only a victory or
  // a misfire cuts a spread short.
  EXPECT_EQ(s.torpedoes, 10);
  EXPECT_EQ(s.quadZargoths, 0);
}

TEST(TorpedoSpread, DestroyingTheLastEnemyOfTheGalaxyIsVictoryAtOnce) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  addEnemy(s, 3, 4);
  // The enemy placed above is the last one in the galaxy, so the kill by the first torpedo ends
  // the game in the middle of the spread.
  s.zargothsLeft = 1;
  s.rng.seed(seedForChances({kTrueLaunch, kAnyDraw, kDestroyed}));
  t.term.line("Y");
  t.term.line("3");
  t.term.line("0.05");
  EXPECT_EQ(t.step(Entry::FireTorpedoes), Entry::Victory);
  EXPECT_FALSE(contains(testing_support::shownText(t), "NUMBER 2")) << testing_support::shownText(t);
  EXPECT_EQ(s.zargothsLeft, 0);
  // The two torpedoes not yet launched stay in the count: 13 - 1 = 12.
  EXPECT_EQ(s.torpedoes, 12);
}

TEST(TorpedoSpread, AMisfireAbortsTheRestAndTheEnemiesAnswer) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  // Stars on every cell a track must cross to reach 8-8 keep the misfired
  // torpedo, whatever its course, off the enemy.
  addEnemy(s, 8, 8);
  s.sectorMap.at(7, 7) = s.sectorMap.at(7, 8) = s.sectorMap.at(8, 7) = engine::SectorCode::Star;
  // Keeps the count in step with the three marks, so that a star hit by the stray torpedo is taken
  // from a true number.
  s.quadStars = 3;
  // Only the launch draw is fixed. The draws after it, and with them the stray course, are left
  // open, so the checks below avoid naming cells.
  s.rng.seed(seedForChances({kMisfire}));
  t.term.line("Y");
  t.term.line("3");
  t.term.line("0.05");
  EXPECT_EQ(t.step(Entry::FireTorpedoes), Entry::CommandPrompt);
  const std::string screen = testing_support::shownText(t);
  // The misfired torpedo still flies and prints its track, but without the "NUMBER 1" heading,
  // which was already used for the misfire line.
  EXPECT_TRUE(contains(screen, "NUMBER 1  TORPEDO MISFIRES.\nREMAINDER OF SPREAD ABORTED.\n"
                               "TORPEDO TRACK:"))
      << screen;
  EXPECT_FALSE(contains(screen, "NUMBER 2")) << screen;
  EXPECT_TRUE(contains(screen, "UNIT HIT ON")) << screen;
  // Only the misfired torpedo is spent; the aborted two stay aboard.
  EXPECT_EQ(s.torpedoes, 12);
}

TEST(TorpedoSpread, WithFewerThanThreeTorpedoesASingleOneFlies) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  // One short of a full spread. The "Y" is still read, but the next question is the course and no
  // angle is asked for, so only two lines are typed.
  s.torpedoes = 2;
  s.rng.seed(seedForChances({kTrueLaunch}));
  t.term.line("Y");
  t.term.line("1");
  EXPECT_EQ(t.step(Entry::FireTorpedoes), Entry::CommandPrompt);
  EXPECT_FALSE(contains(testing_support::shownText(t), "SPREAD ANGLE")) << testing_support::shownText(t);
  // A lone torpedo prints no number, even though a spread was asked for.
  EXPECT_FALSE(contains(testing_support::shownText(t), "NUMBER")) << testing_support::shownText(t);
  EXPECT_EQ(s.torpedoes, 1);
}

TEST(TorpedoCommand, RefusesOrReasksAndNeverUsesATorpedoItDoesNotFire) {
  struct Case {
    const char* what;
    float torpedoes;
    std::vector<std::string> keys;
    Entry next;
    std::vector<std::string> lines;  // the screen, from the top
  };
  // With no torpedoes the command ends before its first question. The upper course limit is open,
  // so 9 is asked again; EAST gets "?Redo from start" and a bare "? ", where 1E30 is then read as
  // a number and sent back to the full question. Cancelling at the angle returns CommandInput, the
  // other endings CommandPrompt.
  const Case cases[] = {
      {"none left", 0, {}, Entry::CommandPrompt, {"ALL PHOTON TORPEDOES EXPENDED"}},
      {"course 0 cancels", 13, {"N", "0"}, Entry::CommandPrompt,
       {"DO YOU WISH TO FIRE A SPREAD:? N", "TORPEDO COURSE (1-8.9999):? 0"}},
      {"courses out of range or not numbers", 13, {"N", "9", ".99", "-3", "EAST", "1E30", "0"},
       Entry::CommandPrompt,
       {"DO YOU WISH TO FIRE A SPREAD:? N", "TORPEDO COURSE (1-8.9999):? 9",
        "TORPEDO COURSE (1-8.9999):? .99", "TORPEDO COURSE (1-8.9999):? -3",
        "TORPEDO COURSE (1-8.9999):? EAST", "?Redo from start", "? 1E30",
        "TORPEDO COURSE (1-8.9999):? 0"}},
      {"spread angle 0 cancels after angles out of range", 13,
       {"Y", "2", ".04", ".31", "-1", "0"}, Entry::CommandInput,
       {"DO YOU WISH TO FIRE A SPREAD:? Y", "TORPEDO COURSE (1-8.9999):? 2",
        "SPREAD ANGLE (0.05-0.30):? .04", "SPREAD ANGLE (0.05-0.30):? .31",
        "SPREAD ANGLE (0.05-0.30):? -1", "SPREAD ANGLE (0.05-0.30):? 0"}},
  };
  for (const Case& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    constructedState(s);
    s.torpedoes = c.torpedoes;
    for (const std::string& k : c.keys) t.term.line(k);
    EXPECT_EQ(t.step(Entry::FireTorpedoes), c.next) << c.what;
    EXPECT_EQ(testing_support::shownText(t), testing_support::joinedLines(c.lines)) << c.what;
    // A torpedo is counted only once it is launched, so neither a cancel at the course nor one at
    // the angle changes the number.
    EXPECT_EQ(s.torpedoes, c.torpedoes) << c.what;
    EXPECT_TRUE(t.term.empty()) << c.what;
  }
}

TEST(TorpedoCommand, AMisfiredSingleTorpedoStillFliesAndCounts) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  EXPECT_EQ(fireSingle(t, "1", seedForChances({kMisfire})), Entry::CommandPrompt);
  // The misfire line starts with a space and has no "NUMBER" in front, unlike in a spread.
  EXPECT_TRUE(contains(testing_support::shownText(t), "TORPEDO COURSE (1-8.9999):? 1\n TORPEDO MISFIRES.\nTORPEDO TRACK:"))
      << testing_support::shownText(t);
  EXPECT_TRUE(contains(testing_support::shownText(t), "TORPEDO MISSED"));
  EXPECT_EQ(s.torpedoes, 12);
}

TEST(TorpedoCommand, TheLastTorpedoLeavesTheCountAtZero) {
  TestGame t;
  engine::GameState& s = t.s();
  constructedState(s);
  s.torpedoes = 1;
  fireSingle(t, "1", seedForChances({kTrueLaunch}));
  EXPECT_EQ(s.torpedoes, 0);
  // Nothing is typed for this second call: it must refuse before asking anything, and the count
  // must stay at 0 instead of dropping to -1.
  EXPECT_EQ(t.step(Entry::FireTorpedoes), Entry::CommandPrompt);
  EXPECT_TRUE(contains(testing_support::shownText(t), "ALL PHOTON TORPEDOES EXPENDED"));
  EXPECT_EQ(s.torpedoes, 0);
}

}  // namespace
