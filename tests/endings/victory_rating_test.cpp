// The winning ending, the closing summary and the two ratings, including a
// mission that ended before any time passed and one that went back in time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "endings/ending_play.h"

using endings_test::Play;
using engine::Entry;
using Lines = std::vector<std::string>;

TEST(Victory, FullTextThenASummaryThatAddsNothing) {
  Play p;
  p.s().zargothsStart = 12;
  p.s().zargothsLeft = 0;
  p.s().stardate = 2510;
  p.run(Entry::Victory);
  const Lines expected = {
      "",
      "",
      "IT IS STARDATE 2510",
      "THE LAST ZARGOTH BATTLE CRUISER IN THE GALAXY HAS BEEN",
      "DESTROYED.  THE FEDERATION HAS BEEN SAVED.",
      "YOU HAVE BEEN PROMOTED TO COMMANDER EMERITUS.",
      " 12  ZARGOTHS IN 10  YEARS.  RATING = 1200",
      "",
      "",
  };
  EXPECT_EQ(p.firstLines(expected.size()), expected);
  // Whatever follows is the play-again question, not a second rating.
  for (std::size_t k = expected.size(); k < p.transcript().size(); ++k)
    EXPECT_EQ(p.transcript()[k].find("ZARGOTHS IN"), std::string::npos);
}

TEST(Ratings, WonAndLostGames) {
  struct Case {
    float start, left, stardate;  // the mission began at stardate 2500
    Entry entry;
    const char* line;
  };
  const Case cases[] = {
      // Won: the enemies of the start per stardate, times 1000.
      {12, 0, 2510, Entry::Victory, " 12  ZARGOTHS IN 10  YEARS.  RATING = 1200"},
      {12, -3, 2510, Entry::Victory, " 12  ZARGOTHS IN 10  YEARS.  RATING = 1200"},  // supernova overkill
      {7, 0, 2503, Entry::Victory, " 7  ZARGOTHS IN 3  YEARS.  RATING = 2333"},
      {12, 0, 2512.3f, Entry::Victory, " 12  ZARGOTHS IN 12.30005  YEARS.  RATING = 975"},
      {12, 0, 2500, Entry::Victory, " 12  ZARGOTHS IN 0  YEARS.  RATING = 12000"},
      {12, 0, 2496, Entry::Victory, " 12  ZARGOTHS IN-4  YEARS.  RATING =-3000"},
      // Lost: the enemies destroyed per stardate, times 1000, less 5000.
      {10, 3, 2512.5f, Entry::GameOver, " 7  ZARGOTHS IN 12.5  YEARS.  RATING =-4440"},
      {10, 10, 2507, Entry::GameOver, " 0  ZARGOTHS IN 7  YEARS.  RATING =-5000"},
      {10, 9, 2503, Entry::GameOver, " 1  ZARGOTHS IN 3  YEARS.  RATING =-4667"},  // INT is the floor
      {10, 2, 2501, Entry::GameOver, " 8  ZARGOTHS IN 1  YEARS.  RATING = 3000"},
      {10, 7, 2500, Entry::GameOver, " 3  ZARGOTHS IN 0  YEARS.  RATING =-2000"},
      {10, 10, 2500, Entry::GameOver, " 0  ZARGOTHS IN 0  YEARS.  RATING =-5000"},
      {10, 6, 2498, Entry::GameOver, " 4  ZARGOTHS IN-2  YEARS.  RATING =-7000"},
      {10, 10, 2498, Entry::GameOver, " 0  ZARGOTHS IN-2  YEARS.  RATING =-5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Play p;
    p.s().zargothsStart = c.start;
    p.s().zargothsLeft = c.left;
    p.s().stardate = c.stardate;
    p.run(c.entry);
    int ratings = 0;
    for (const std::string& line : p.transcript())
      if (line.find("ZARGOTHS IN") != std::string::npos) {
        ++ratings;
        EXPECT_EQ(line, c.line);
      }
    EXPECT_EQ(ratings, 1);
  }
}

TEST(Summary, LostGameFrameAroundTheRating) {
  Play p;
  p.s().zargothsLeft = 3;
  p.s().stardate = 2512.5f;
  p.run(Entry::EndOfGame);
  const Lines expected = {"", "", "", " 7  ZARGOTHS IN 12.5  YEARS.  RATING =-4440", ""};
  EXPECT_EQ(p.firstLines(expected.size()), expected);
}
