// The "COMMAND:" prompt: a pending capture is settled first, a docked ship is
// refilled before every number, and the number is dispatched to its handler.
#include "bridge/bridge.h"

#include "rules/rules.h"

namespace engine {

Entry commandPrompt(Game& g) {
  if (g.s.capture == Capture::Pending) return Entry::CaptureOrRescue;
  return Entry::CommandInput;
}

Entry commandInput(Game& g) {
  if (g.checkpoints) g.checkpoints->checkpoint(g);
  g.con.printText("COMMAND:", console::End::None);
  g.s.command = g.con.readNumber();
  if (g.s.condition == Condition::Docked) resupply(g.s);

  // The number is compared as command + 1 in single precision, so only the
  // whole numbers of the table select a handler.
  struct Route {
    float number;
    Entry entry;
  };
  static constexpr Route kTable[] = {
      {0, Entry::WarpMove},          {1, Entry::ShortRangeScan},
      {2, Entry::LongRangeScan},     {3, Entry::FirePhasers},
      {4, Entry::FireTorpedoes},     {5, Entry::DamageReport},
      {6, Entry::SelfDestruct},      {7, Entry::AbandonShip},
      {8, Entry::RaiseShields},      {9, Entry::LowerShields},
      {10, Entry::DeathRay},         {11, Entry::Teleport},
      {12, Entry::ImpulseEngines},   {13, Entry::AttemptRepairs},
      {14, Entry::ShowPosition},     {15, Entry::ShowKnownGalaxyMap},
      {98, Entry::ShowCommandMenu},  {99, Entry::ShowTrueGalaxy},
  };
  const float key = g.s.command + 1.0f;
  for (const Route& r : kTable)
    if (key == r.number + 1.0f) return r.entry;
  return Entry::InvalidCommand;
}

Entry invalidCommand(Game& g) {
  g.con.printText(" INVALID COMMAND ?");
  g.con.newLine();
  return Entry::CommandPrompt;
}

}  // namespace engine
