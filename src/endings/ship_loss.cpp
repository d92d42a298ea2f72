// Every way of losing the ship, and the one way of getting another: the
// ship-lost report, the entropy report of the catastrophes, the capture after a
// surrender or an early abandonment (the DERIVA RAVIVO, or death at the enemy's
// headquarters), and the self-destruct and abandon-ship commands.
#include "endings/endings.h"

#include "common/secret.h"
#include "rules/rules.h"

namespace engine {
namespace {

// Being sent home after a capture takes a stardate.
constexpr float kCaptureStardates = 1.0f;
// From 9 stardates into the mission on, an abandoned ship is not replaced,
// and abandoning it costs a stardate.
constexpr float kLateAbandonment = 9.0f;
constexpr float kAbandonStardates = 1.0f;

}  // namespace

Entry shipDestroyed(Game& g, LeadIn leadIn) {
  GameState& s = g.s;
  // Energy gone, or else time: every caller comes here for one of the two,
  // unless a late abandonment has already said why.
  if (s.ending == GameEnd::None) s.ending = s.energy <= 0 ? GameEnd::ShipDestroyed : GameEnd::TimeUp;
  if (leadIn == LeadIn::Full) {
    g.con.newLine();
    g.con.newLine();
  }
  if (leadIn != LeadIn::None) g.con.line("IT IS STARDATE", s.stardate);
  g.con.newLine();
  g.con.line(" THE", shipName(s), "HAS BEEN DESTROYED.");
  g.con.line("THERE ARE STILL", s.zargothsLeft, " ZARGOTH BATTLE CRUISERS.");
  g.con.line("THE FEDERATION WILL BE CONQUERED!");
  g.con.line("YOU ARE DEAD, YOU INCOMPETENT FOOL!");
  return Entry::EndOfGame;
}

Entry entropyDeath(Game& g) {
  if (g.s.ending == GameEnd::None) g.s.ending = GameEnd::Entropy;  // the self-destruct has said so itself
  const char* const kStars = "*****************************************************";
  g.con.line(kStars);
  g.con.line(kStars);
  g.con.line(" ** ENTROPY OF", shipName(g.s), "MAXIMIZED **************");
  return Entry::GameOver;
}

// The captain is sent home to the first starbase left, row by row, and given
// the replacement ship; with no starbase left he dies at the headquarters.
Entry captureOrRescue(Game& g) {
  GameState& s = g.s;
  g.con.newLine();
  s.shields = Shields::Down;
  s.shieldEnergy = kDerivaRavivoSupplies.shieldEnergy;

  const std::optional<Position> base = firstStarbaseQuadrant(s);
  if (!base) {
    g.con.line(" YOU HAVE BEEN TAKEN TO ZARGOTH HEADQUARTERS.");
    g.con.line("IF YOU HAD A STARBASE, YOU WOULD BE REPATRIATED");
    g.con.line("AND GIVEN A NEW STARSHIP TO COMMAND.");
    g.con.line("SINCE YOU HAVE NO STARBASE, YOU WILL BE MERCILESSLY");
    g.con.line("TORTURED TO DEATH BY THE ARCHFIEND,");
    g.con.line("OSWIN GRAVELLO, SCOURGE OF THE UNIVERSE.");
    s.noRescue = true;
    s.ending = GameEnd::Captured;
    return Entry::GameOver;
  }

  s.capture = Capture::CarriedOut;
  s.stardate = s.stardate + kCaptureStardates;
  s.quadrant = *base;
  s.energy = kDerivaRavivoSupplies.energy;
  s.torpedoes = kDerivaRavivoSupplies.torpedoes;
  s.replacementShip = true;
  g.con.line("YOU HAVE BEEN SENT BACK TO HIGHGUARD COMMAND.");
  g.con.line("YOU ARE NOW IN COMMAND OF A NEW STARSHIP,");
  g.con.line("   THE DERIVA RAVIVO,");
  g.con.line("WHICH LOOKS LIKE /Q/ ON THE SCAN.");
  g.con.newLine();
  g.con.line("   YE DERIVA RAVIVO IS CURRENTLY IN QUADRANT", s.quadrant.row, "-", s.quadrant.col);
  g.con.line("TRY TO BE MORE CAREFUL THIS TIME.");
  s.damage = DeviceDamage{};
  g.con.newLine();
  return Entry::EnterAtRandomSector;
}

Entry selfDestruct(Game& g) {
  static const char* const kCountdown[] = {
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
      " TO CONTINUE SERIES ENTER-BLITZ, TYPE YOUR ",
  };
  for (const char* text : kCountdown) g.con.line(text);
  g.con.printText("SECRET PASSWORD:", console::End::None);
  // The entry echoes as stars, is checked against the password's salted hash
  // (which a resumed game still has) and is wiped as soon as it has been.
  std::string destructEntry = g.con.readText("", true);
  const bool match = passwordMatches(g.s, destructEntry);
  common::wipeSecret(destructEntry);
  if (!match) g.con.keyHistory().secretLineWrong();
  if (match) {
    g.s.ending = GameEnd::SelfDestruct;
    g.con.newLine();
    g.con.line("               4");
    g.con.line("                  3");
    g.con.line("                     2");
    g.con.line("                        1");
    return Entry::EntropyDeath;
  }
  g.con.newLine();
  g.con.line("SERIES ENTER-BLITZ TERMINATED.");
  g.con.newLine();
  return Entry::CommandPrompt;
}

Entry abandonShip(Game& g) {
  GameState& s = g.s;
  if (s.replacementShip) {
    g.con.line("THE VIVIDE ZAVUD CANNOT BE ABONDONED.");
    return Entry::CommandInput;
  }
  g.con.newLine();
  if (s.surrender == Surrender::Surrendered) {
    g.con.line("YOU MAY NOT ABANDON SHIP AFTER YOU HAVE BEEN ");
    g.con.line("ASKED TO SURRENDER.");
    g.con.newLine();
    return Entry::CommandInput;
  }
  g.con.printText("WOULD YOU LIKE TO RECONSIDER:", console::End::None);
  if (answersYes(g.con.readText())) return Entry::CommandInput;

  g.con.line("*** ABANDON SHIP ***");
  g.con.line("*** ABANDON SHIP ***");
  g.con.newLine();
  g.con.line("SERIES ENTER-BLITZ INITIATED.");
  g.con.line("FAIL-SAFE AUTO-OVERRIDE INSERTED.");
  g.con.line(" COMMANDER AND SELECT FEMALE CREW ESCAPE IN SHUTTLE CRAFT.");
  g.con.newLine();
  g.con.line("*** PATHFINDER REDUCED TO SUB-ATOMIC PARTICLES ***");
  g.con.newLine();
  s.surrender = Surrender::Abandoned;
  s.replacementShip = true;
  s.capture = Capture::Pending;

  if (s.stardate >= s.startStardate + kLateAbandonment) {
    // Late in the mission there is no rescue: the report names the first ship.
    s.ending = GameEnd::Abandoned;
    g.con.line("ABANDONING SHIP COSTS 1 STARDATE.");
    s.stardate = s.stardate + kAbandonStardates;
    g.con.line("*** SO LONG, SPORT ***");
    s.replacementShip = false;
    g.con.newLine();
    return Entry::ShipDestroyedStardate;
  }
  // The prompt finds the capture pending and carries it out at once.
  return Entry::CommandPrompt;
}

}  // namespace engine
