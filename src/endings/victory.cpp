// The winning ending, the closing summary every ending passes through, and the
// two ratings: enemies of the start per stardate for a won game, enemies
// destroyed per stardate less 5000 for a lost one.
#include "endings/endings.h"

namespace engine {

namespace {

// A rating is enemies per stardate times 1000; a lost game's is 5000 less.
constexpr float kRatingScale = 1000.0f;
constexpr float kLostGamePenalty = 5000.0f;

float elapsedTime(const GameState& s) { return s.stardate - s.startStardate; }

// INT(count / elapsed x 1000 - penalty), each step rounded to binary32. A
// mission that ended before any time passed is rated as if one stardate had
// gone by, so the rating is a number and not a division by zero.
float rating(float count, float elapsed, float penalty) {
  const float per = count / (elapsed == 0.0f ? 1.0f : elapsed);
  const float scaled = per * kRatingScale;
  return intOf(scaled - penalty);
}

}  // namespace

Entry victory(Game& g) {
  GameState& s = g.s;
  const float elapsed = elapsedTime(s);
  g.con.newLine();
  g.con.newLine();
  g.con.line("IT IS STARDATE", s.stardate);
  g.con.line("THE LAST ZARGOTH BATTLE CRUISER IN THE GALAXY HAS BEEN");
  g.con.line("DESTROYED.  THE FEDERATION HAS BEEN SAVED.");
  g.con.line("YOU HAVE BEEN PROMOTED TO COMMANDER EMERITUS.");
  s.ending = GameEnd::Victory;
  s.rating = rating(s.zargothsStart, elapsed, 0.0f);
  g.con.line(s.zargothsStart, " ZARGOTHS IN", elapsed, " YEARS.  RATING =", *s.rating);
  return Entry::EndOfGame;
}

Entry gameOver(Game& g) {
  g.con.newLine();
  g.con.newLine();
  return Entry::EndOfGame;
}

Entry endOfGame(Game& g) {
  GameState& s = g.s;
  g.con.newLine();
  g.con.newLine();
  if (s.zargothsLeft >= 1) {
    const float elapsed = elapsedTime(s);
    const float destroyedCount = s.zargothsStart - s.zargothsLeft;
    g.con.line(" ");
    s.rating = rating(destroyedCount, elapsed, kLostGamePenalty);
    g.con.line(destroyedCount, " ZARGOTHS IN", elapsed, " YEARS.  RATING =", *s.rating);
    g.con.line(" ");
  }
  return Entry::PlayAgain;
}

Outcome outcomeOf(const GameState& s) {
  Outcome o;
  o.ending = s.ending;
  o.rating = s.rating;
  o.shortVersion = s.gameVersion == GameVersion::Short;
  o.seed = s.seed;
  o.daily = s.dailyGame;
  o.stardatesUsed = elapsedTime(s);
  o.stardatesAllowed = s.missionYears;
  o.zargothsStart = s.zargothsStart;
  o.zargothsLeft = s.zargothsLeft;
  o.instructionsRead = s.instructionsRead;
  return o;
}

}  // namespace engine
