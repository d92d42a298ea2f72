// The loop that runs the game's entries, and the table from entry names to
// the functions that carry them out.
#include "game/run.h"

#include "bridge/bridge.h"
#include "combat/combat.h"
#include "endings/endings.h"
#include "galaxy/galaxy.h"
#include "game/startup.h"
#include "navigation/navigation.h"

namespace engine {

// Carries out one entry and hands back the entry its function names as next, so control passes
// between subsystems as returned values and the stack does not deepen from screen to screen. What
// one entry leaves for a later one travels in g. For example, generateGalaxy returns ShowOrders,
// and runGame passes that back in here.
Entry run(Entry e, Game& g) {
  switch (e) {
    case Entry::StartUp: return startUp(g);
    case Entry::PlayAgain:
      // Must come before playAgain: a yes there returns StartUp, and startUp clears g.s, from
      // which the outcome is worked out. Either hook may be null, and then its step is skipped.
      if (g.outcomes) g.outcomes->gameFinished(g, outcomeOf(g.s));
      // The game is over: a finished game cannot be resumed.
      if (g.checkpoints) g.checkpoints->gameEnded();
      return playAgain(g);
    case Entry::Exit: return Entry::Exit;
    case Entry::GenerateGalaxy: return generateGalaxy(g);
    case Entry::ShowOrders: return showOrders(g);
    case Entry::ShowInstructions: return showInstructions(g);
    case Entry::EnterQuadrant: return enterQuadrant(g);
    case Entry::EnterAtRandomSector: return enterAtRandomSector(g);
    case Entry::CommandPrompt: return commandPrompt(g);
    case Entry::CommandInput: return commandInput(g);
    case Entry::InvalidCommand: return invalidCommand(g);
    case Entry::ShortRangeScan: return shortRangeScan(g);
    case Entry::ShowSectorGrid: return showSectorGrid(g);
    case Entry::LongRangeScan: return longRangeScan(g);
    case Entry::ShowPosition: return showPosition(g);
    case Entry::ShowKnownGalaxyMap: return showKnownGalaxyMap(g);
    case Entry::ShowCommandMenu: return showCommandMenu(g);
    case Entry::ShowTrueGalaxy: return showTrueGalaxy(g);
    case Entry::DamageReport: return damageReport(g);
    case Entry::DamageTable: return damageTable(g);
    case Entry::AttemptRepairs: return attemptRepairs(g);
    case Entry::WarpMove: return warpMove(g);
    case Entry::SupernovaCheck: return supernovaCheck(g);
    case Entry::EngageEngines: return engageEngines(g);
    case Entry::TravelEvents: return travelEvents(g);
    case Entry::MoveShip: return moveShip(g);
    case Entry::Warp12: return warp12(g);
    case Entry::ImpulseEngines: return impulseEngines(g);
    case Entry::Teleport: return teleport(g);
    case Entry::FirePhasers: return firePhasers(g);
    case Entry::RaiseShields: return raiseShields(g);
    case Entry::LowerShields: return lowerShields(g);
    case Entry::FireTorpedoes: return fireTorpedoes(g);
    case Entry::DeathRay: return deathRay(g);
    case Entry::RammingCollision: return rammingCollision(g);
    case Entry::CaptureOrRescue: return captureOrRescue(g);
    case Entry::ShipDestroyedFull: return shipDestroyed(g, LeadIn::Full);
    case Entry::ShipDestroyedStardate: return shipDestroyed(g, LeadIn::Stardate);
    case Entry::ShipDestroyedBare: return shipDestroyed(g, LeadIn::None);
    case Entry::EntropyDeath: return entropyDeath(g);
    case Entry::SelfDestruct: return selfDestruct(g);
    case Entry::AbandonShip: return abandonShip(g);
    case Entry::Victory: return victory(g);
    case Entry::GameOver: return gameOver(g);
    case Entry::EndOfGame: return endOfGame(g);
  }
  // Every case above returns, so only a value outside the listed entries gets here; it ends the
  // loop.
  return Entry::Exit;
}

void runGame(Game& g, Entry first, Entry until) {
  // Set before the first entry runs, so the waits of that entry are covered too.
  g.con.setWaitListener(g.checkpoints);
  try {
    // The test comes before the entry runs, so `until` itself is not carried out, and nothing runs
    // when `first` equals `until`.
    for (Entry e = first; e != Entry::Exit && e != until; e = run(e, g)) {
    }
  } catch (const console::InputClosed&) {
    // The keyboard is gone: the game simply ends.
  }
  // Reached after a normal end and after closed input alike, so the console no longer holds the
  // listener once the game has ended.
  g.con.setWaitListener(nullptr);
}

}  // namespace engine
