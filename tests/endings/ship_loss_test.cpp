// The ways of losing the ship: the ship-lost report and its lead-ins, the
// entropy report, the capture (rescue or headquarters), the self-destruct and
// abandoning ship, each reached from a constructed mid-game state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "endings/ending_play.h"

using endings_test::concat;
using endings_test::lostSummary;
using endings_test::choosePassword;
using endings_test::Play;
using engine::Entry;
using Lines = std::vector<std::string>;

namespace {

// Stands in for the saving of a running game: checkpoints are ignored and only the calls of
// gameEnded are counted. The game gets a bare pointer to it, so a sink must live until the run has
// returned.
struct CountingSink : engine::CheckpointSink {
  int ended = 0;
  void checkpoint(const engine::Game&) override {}
  void gameEnded() override { ++ended; }
};

// The round brackets matter: with braces the two values would be taken as a list of characters,
// giving the two-character text "5*" instead of 53 stars.
const std::string kStars(53, '*');

}  // namespace

// The three entries join one text at different points: the full one prints two blank lines before
// the stardate, the second starts at the stardate, the bare one at the blank line after it. From
// there on the report and the summary must be the same.
TEST(ShipLost, EachLeadInThenTheReportAndSummary) {
  struct Case {
    Entry entry;
    bool replacement;
    Lines leadIn;
  };
  const Lines report = {
      "THERE ARE STILL 10  ZARGOTH BATTLE CRUISERS.",
      "THE FEDERATION WILL BE CONQUERED!",
      "YOU ARE DEAD, YOU INCOMPETENT FOOL!",
  };
  const Case cases[] = {
      {Entry::ShipDestroyedFull, false,
       {"", "", "IT IS STARDATE 2500", "", " THE PATHFINDER HAS BEEN DESTROYED."}},
      {Entry::ShipDestroyedStardate, false,
       {"IT IS STARDATE 2500", "", " THE PATHFINDER HAS BEEN DESTROYED."}},
      {Entry::ShipDestroyedBare, true, {"", " THE DERIVA RAVIVO HAS BEEN DESTROYED."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.entry));
    Play p;
    p.s().replacementShip = c.replacement;
    p.s().capture = engine::Capture::Pending;  // an ending reached with a capture still pending
    CountingSink sink;
    p.game.checkpoints = &sink;
    p.run(c.entry);
    const Lines expected = concat(concat(c.leadIn, report), lostSummary("0"));
    // Only as many lines as expected are compared, because the play-again question follows them. A
    // transcript that is too short still fails, as the sizes then differ.
    EXPECT_EQ(p.firstLines(expected.size()), expected);
    // Exactly one notice for each lost game; an entry that ran through a second ending would count
    // 2.
    EXPECT_EQ(sink.ended, 1);
  }
}

TEST(EntropyDeath, NamesTheShipThenTheSummary) {
  Play p;
  p.run(Entry::EntropyDeath);
  const Lines expected = concat(
      {kStars, kStars, " ** ENTROPY OF PATHFINDER MAXIMIZED **************", "", ""}, lostSummary("0"));
  EXPECT_EQ(p.firstLines(expected.size()), expected);
}

TEST(Capture, NoStarbaseLeftEndsAtHeadquarters) {
  Play p;
  // The value 1000 decodes to ten enemies, no starbases and no stars, so the search for a starbase
  // has to pass over this quadrant.
  p.s().galaxy.at(1, 7) = engine::QuadrantValue(1000);  // a supernova's remains hold no starbase
  p.s().capture = engine::Capture::Pending;
  p.run(Entry::CommandPrompt);
  const Lines expected = concat(
      {
          "",
          " YOU HAVE BEEN TAKEN TO ZARGOTH HEADQUARTERS.",
          "IF YOU HAD A STARBASE, YOU WOULD BE REPATRIATED",
          "AND GIVEN A NEW STARSHIP TO COMMAND.",
          "SINCE YOU HAVE NO STARBASE, YOU WILL BE MERCILESSLY",
          "TORTURED TO DEATH BY THE ARCHFIEND,",
          "OSWIN GRAVELLO, SCOURGE OF THE UNIVERSE.",
          "",
          "",
      },
      lostSummary("0"));
  EXPECT_EQ(p.firstLines(expected.size()), expected);
  EXPECT_EQ(p.s().noRescue, 1.0f);
  // Only a rescue moves the capture on to CarriedOut; the end at headquarters leaves it pending.
  EXPECT_EQ(p.s().capture, engine::Capture::Pending);
  EXPECT_FALSE(p.s().replacementShip);
  // The pending capture is dealt with before the prompt is printed. No keys are queued, so a
  // prompt would stand as exactly this line and the whole-line search would find it.
  EXPECT_FALSE(p.has("COMMAND:?"));
}

// The starbase at 2 - 5 must win over the one at 3 - 1, which a search going column by column
// would meet first. The value 12 means no enemies, one starbase and two stars, so nobody fires on
// arrival and the new ship's full energy can be checked exactly.
TEST(Capture, RescueTakesTheFirstStarbaseInRowOrder) {
  Play p;
  // A reference into the running game, so the checks after the run read the changed state.
  engine::GameState& s = p.s();
  s.galaxy.at(1, 7) = engine::QuadrantValue(1000);
  s.galaxy.at(2, 5) = engine::QuadrantValue(12);  // the first starbase: row 2 comes before row 3
  s.galaxy.at(3, 1) = engine::QuadrantValue(13);
  // Shields and damage start away from the values expected later (up, 2500, -2 and -0.5), so that
  // the checks fail if the new ship merely inherits them.
  s.shields = engine::Shields::Up;
  s.shieldEnergy = 2500;
  s.damage[engine::Device::LongRangeSensors] = -2;
  s.damage[engine::Device::EnergyShields] = -0.5f;
  s.capture = engine::Capture::Pending;
  p.run(Entry::CommandPrompt);
  const Lines expected = {
      "",
      "YOU HAVE BEEN SENT BACK TO HIGHGUARD COMMAND.",
      "YOU ARE NOW IN COMMAND OF A NEW STARSHIP,",
      "   THE DERIVA RAVIVO,",
      "WHICH LOOKS LIKE /Q/ ON THE SCAN.",
      "",
      "   YE DERIVA RAVIVO IS CURRENTLY IN QUADRANT 2 - 5",
      "TRY TO BE MORE CAREFUL THIS TIME.",
      "",
      "COMMAND:?",
  };
  EXPECT_EQ(p.firstLines(expected.size()), expected);
  EXPECT_EQ(s.capture, engine::Capture::CarriedOut);
  EXPECT_TRUE(s.replacementShip);
  // The rescue takes one stardate: 2500 becomes 2501.
  EXPECT_EQ(s.stardate, 2501.0f);
  EXPECT_EQ(s.quadrant.row, 2.0f);
  EXPECT_EQ(s.quadrant.col, 5.0f);
  EXPECT_EQ(s.energy, 2000.0f);
  EXPECT_EQ(s.torpedoes, 8.0f);
  EXPECT_EQ(s.shieldEnergy, 2000.0f);
  EXPECT_EQ(s.shields, engine::Shields::Down);
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(s.damage[engine::Device(d)], 0.0f) << d;
  // The new ship stands in the starbase's quadrant under its own code.
  EXPECT_EQ(s.sectorMap[s.sector], engine::SectorCode::Replacement);
}

// The value 212 is two enemies, one starbase and two stars. The new ship starts with 2000 units of
// energy, so anything below that shows a hit; its size is left open.
TEST(Capture, EnemiesOfTheStarbaseQuadrantFireOnArrival) {
  Play p;
  p.s().galaxy.at(6, 2) = engine::QuadrantValue(212);
  p.s().capture = engine::Capture::Pending;
  p.run(Entry::CommandPrompt);
  EXPECT_LT(p.s().energy, 2000.0f);
  bool hit = false;
  // Play::has compares whole lines, so a part of a line has to be looked for by hand.
  for (const std::string& line : p.transcript()) hit = hit || line.find("UNIT HIT ON DERIVA RAVIVO") != std::string::npos;
  EXPECT_TRUE(hit);
}

// The password is queued before the run and shows as five stars for TANGO. After the count the
// text runs into the same entropy report that Entry::EntropyDeath prints alone.
TEST(SelfDestruct, RightPasswordCountsDownToEntropy) {
  Play p;
  choosePassword(p.s(), "TANGO");
  p.term.line("TANGO");
  p.run(Entry::SelfDestruct);
  const Lines expected = concat(
      {
          "",
          "SERIES ENTER-BLITZ INITIATED.",
          "IN TEN SECONDS THIS VESSEL WILL SELF-DESTRUCT.",
          "10",
          "   9",
          "      8",
          "         7",
          "            6",
          "",
          "T MINUS 5 SECONDS AND HOLDING.",
          "FAIL-SAFE MECHANISM ENGAGED.  ONLY THE COMMANDER OF",
          "THE STARSHIP CAN OVERRIDE WITH HIS SECRET PASSWORD.",
          "SCIENCE OFFICER MERRO HAS ALREADY ENTERED HIS CORRECT",
          "COUNTER-PASSWORD.",
          " TO CONTINUE SERIES ENTER-BLITZ, TYPE YOUR",
          "SECRET PASSWORD:? *****",
          "",
          "               4",
          "                  3",
          "                     2",
          "                        1",
          kStars,
          kStars,
          " ** ENTROPY OF PATHFINDER MAXIMIZED **************",
          "",
          "",
      },
      lostSummary("0"));
  EXPECT_EQ(p.firstLines(expected.size()), expected);
}

TEST(SelfDestruct, ComparesThePasswordExactly) {
  struct Case {
    const char* password;
    const char* typed;
    bool destroys;
  };
  // Here the console passes letters on in the case they were typed, which is why "tango" can fail
  // against "TANGO". In "TANGX\bO" the Backspace removes the X before the O is added.
  const Case cases[] = {
      {"TANGO", "TANGO", true},
      {"tango", "TANGO", false},  // case counts
      {"TANGO", "tango", false},
      {"TANGO", "TANG", false},
      {"TANGO", "TANGOS", false},
      {"", "", true},             // empty at the start, empty at the question
      {"", "X", false},
      {"TANGO", "", false},
      {"TANGO", "TANGX\bO", true},  // Backspace mends the entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.password) + " / " + c.typed);
    Play p;
    p.s().replacementShip = true;  // works with either ship
    choosePassword(p.s(), c.password);
    p.term.line(c.typed);
    p.run(Entry::SelfDestruct);
    // This check and the next one together demand exactly one of the two results: the ship is
    // destroyed, or the sequence is called off.
    EXPECT_EQ(p.has(" ** ENTROPY OF DERIVA RAVIVO MAXIMIZED **************"), c.destroys);
    EXPECT_EQ(p.has("SERIES ENTER-BLITZ TERMINATED."), !c.destroys);
    // No energy and no time are spent.
    EXPECT_EQ(p.s().energy, 5000.0f);
    EXPECT_EQ(p.s().stardate, 2500.0f);
  }
}

TEST(SelfDestruct, WrongPasswordStopsAndAnyNumberOfAttemptsFollow) {
  Play p;
  choosePassword(p.s(), "TANGO");
  // Command 6 starts the self-destruct, so the queue holds three pairs of command and password,
  // and only the last password is right.
  for (const char* typed : {"WALTZ", "FOXTROT", "TANGO"}) {
    p.term.line("6");
    p.term.line(typed);
  }
  p.run(Entry::CommandInput);
  // This finds the first refusal, the one for WALTZ. With no refusal the index is -1, and
  // linesFrom then returns nothing for the negative start, so the comparison fails cleanly.
  const int stop = p.find("SERIES ENTER-BLITZ TERMINATED.");
  EXPECT_EQ(p.linesFrom(stop - 2, 5),
            (Lines{"SECRET PASSWORD:? *****", "", "SERIES ENTER-BLITZ TERMINATED.", "", "COMMAND:? 6"}));
  // FOXTROT is the only entry of seven letters, so seven stars prove that the second attempt was
  // asked for; WALTZ and TANGO both show five.
  EXPECT_TRUE(p.has("SECRET PASSWORD:? *******"));
  EXPECT_TRUE(p.has(" ** ENTROPY OF PATHFINDER MAXIMIZED **************"));
}

TEST(AbandonShip, RefusalsReconsiderAndTheTwoPaths) {
  enum class Outcome { Refused, Stays, Rescued, LostLate, Headquarters };
  struct Case {
    const char* name;
    bool replacementShip;
    float surrenderState;
    float elapsed;
    bool starbase;
    // With nullptr no line is queued, as the refusal comes before any question; an empty text
    // queues Enter alone.
    const char* answer;
    Outcome outcome;
    Lines expectedStart;  // for the refusals: the whole dialogue
  };
  // An answer beginning with Y in either case keeps the ship; anything else here, even an empty
  // line, abandons it. Then time decides before starbases do: 8.9 stardates still allow a rescue,
  // 9 do not, and at 20 the ship is lost without headquarters coming into it. Only an early
  // abandonment with no starbase ends there.
  const Case cases[] = {
      {"replacement ship", 1, 0, 0, true, nullptr, Outcome::Refused,
       {"THE VIVIDE ZAVUD CANNOT BE ABONDONED.", "COMMAND:?"}},
      {"after surrender", 0, 1, 0, true, nullptr, Outcome::Refused,
       {"", "YOU MAY NOT ABANDON SHIP AFTER YOU HAVE BEEN", "ASKED TO SURRENDER.", "", "COMMAND:?"}},
      {"reconsider yes", 0, 0, 0, true, "YES", Outcome::Stays,
       {"", "WOULD YOU LIKE TO RECONSIDER:? YES", "COMMAND:?"}},
      {"reconsider lower y", 0, 0, 0, true, "yo", Outcome::Stays,
       {"", "WOULD YOU LIKE TO RECONSIDER:? yo", "COMMAND:?"}},
      {"reconsider empty", 0, 0, 0, true, "", Outcome::Rescued, {}},
      {"reconsider no", 0, 0, 0, true, "NO", Outcome::Rescued, {}},
      {"just early", 0, 0, 8.9f, true, "N", Outcome::Rescued, {}},
      {"exactly nine", 0, 0, 9, true, "N", Outcome::LostLate, {}},
      {"late, no starbase", 0, 0, 20, false, "N", Outcome::LostLate, {}},
      {"early, no starbase", 0, 0, 3, false, "N", Outcome::Headquarters, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p;
    engine::GameState& s = p.s();
    s.replacementShip = c.replacementShip;
    s.surrender = c.surrenderState == 1 ? engine::Surrender::Surrendered : engine::Surrender::None;
    s.stardate = s.startStardate + c.elapsed;
    // Copied before the run, because s refers to the live state and its stardate may move on.
    const float stardate = s.stardate;
    // The value 10 is a starbase with no enemies or stars. It is the only starbase in the galaxy,
    // so leaving it out leads to headquarters.
    if (c.starbase) s.galaxy.at(7, 3) = engine::QuadrantValue(10);
    if (c.answer) p.term.line(c.answer);
    p.run(Entry::AbandonShip);
    const bool abandoned = p.has("*** PATHFINDER REDUCED TO SUB-ATOMIC PARTICLES ***");
    if (c.outcome == Outcome::Refused || c.outcome == Outcome::Stays) {
      // The whole transcript is compared here, so nothing may be printed after the prompt.
      EXPECT_EQ(p.transcript(), c.expectedStart);
      EXPECT_EQ(s.replacementShip, c.replacementShip);
      EXPECT_EQ(s.capture, engine::Capture::None);
      EXPECT_EQ(s.stardate, stardate);
      continue;
    }
    EXPECT_TRUE(abandoned);
    EXPECT_EQ(s.surrender, engine::Surrender::Abandoned);
    switch (c.outcome) {
      case Outcome::Rescued:
        EXPECT_TRUE(p.has("   YE DERIVA RAVIVO IS CURRENTLY IN QUADRANT 7 - 3"));
        EXPECT_TRUE(s.replacementShip);
        EXPECT_EQ(s.capture, engine::Capture::CarriedOut);
        EXPECT_EQ(s.stardate, stardate + 1.0f);
        break;
      case Outcome::LostLate:
        EXPECT_FALSE(p.has("   THE DERIVA RAVIVO,"));
        EXPECT_TRUE(p.has(" THE PATHFINDER HAS BEEN DESTROYED."));
        EXPECT_FALSE(s.replacementShip);
        EXPECT_EQ(s.stardate, stardate + 1.0f);
        break;
      case Outcome::Headquarters:
        EXPECT_TRUE(p.has("OSWIN GRAVELLO, SCOURGE OF THE UNIVERSE."));
        EXPECT_TRUE(p.has(" 0  ZARGOTHS IN 3  YEARS.  RATING =-5000"));
        EXPECT_TRUE(s.noRescue);
        // No stardate is charged on this path, so the summary says 3 years, not 4.
        EXPECT_EQ(s.stardate, stardate);
        break;
      // Refused and Stays have already left through the continue above.
      default:
        break;
    }
  }
}

TEST(AbandonShip, LateAbandonmentFullText) {
  Play p;
  // Nine stardates after the start at 2500, the earliest moment that counts as late. Abandoning
  // adds one, hence stardate 2510 in the text and 10 years in the summary.
  p.s().stardate = 2509;
  p.s().capture = engine::Capture::None;
  p.term.line("");
  p.run(Entry::AbandonShip);
  const Lines expected = concat(
      {
          "",
          "WOULD YOU LIKE TO RECONSIDER:?",
          "*** ABANDON SHIP ***",
          "*** ABANDON SHIP ***",
          "",
          "SERIES ENTER-BLITZ INITIATED.",
          "FAIL-SAFE AUTO-OVERRIDE INSERTED.",
          " COMMANDER AND SELECT FEMALE CREW ESCAPE IN SHUTTLE CRAFT.",
          "",
          "*** PATHFINDER REDUCED TO SUB-ATOMIC PARTICLES ***",
          "",
          "ABANDONING SHIP COSTS 1 STARDATE.",
          "*** SO LONG, SPORT ***",
          "",
          "IT IS STARDATE 2510",
          "",
          " THE PATHFINDER HAS BEEN DESTROYED.",
          "THERE ARE STILL 10  ZARGOTH BATTLE CRUISERS.",
          "THE FEDERATION WILL BE CONQUERED!",
          "YOU ARE DEAD, YOU INCOMPETENT FOOL!",
      },
      lostSummary("10"));
  EXPECT_EQ(p.firstLines(expected.size()), expected);
  // Abandoning ship itself turns None into Pending, and the late path ends the game before any
  // rescue is carried out.
  EXPECT_EQ(p.s().capture, engine::Capture::Pending);
}
