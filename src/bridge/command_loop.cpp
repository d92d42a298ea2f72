// The "COMMAND:" prompt: a pending capture is settled first, a docked ship is
// refilled before every number, and the number is dispatched to its handler.
#include "bridge/bridge.h"

#include "frame/commands.h"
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
  g.s.arrived = false;
  if (g.s.condition == Condition::Docked) resupply(g.s);

  // The number is compared as command + 1 in single precision, so only the
  // whole numbers of the table select a command.
  const float key = g.s.command + 1.0f;
  for (const Command& c : kCommands)
    if (key == c.number + 1.0f) return c.entry;
  return Entry::InvalidCommand;
}

Entry invalidCommand(Game& g) {
  g.con.printText(" INVALID COMMAND ?");
  g.con.newLine();
  return Entry::CommandPrompt;
}

}  // namespace engine
