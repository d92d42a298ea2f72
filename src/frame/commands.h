// The commands typed at "COMMAND:", a row each: the number the command is
// typed as, its line of the command menu (command 98) or none for the two the
// menu does not list, and the entry that carries it out. The prompt's
// dispatch and the menu are both drawn from this table, so a new command is
// a row here, its entry and its handler.
#pragma once
#include <optional>
#include <string_view>

#include "frame/entry.h"

namespace engine {

struct Command {
  // Compared with the number typed in single precision, each plus 1, so only
  // these whole numbers select a command.
  float number;
  std::optional<std::string_view> menuLine;  // 29 characters
  Entry entry;
};

inline constexpr Command kCommands[] = {
    {0, " 0 = LAY IN COURSE-WARP SPEED", Entry::WarpMove},
    {1, " 1 = SHORT RANGE SENSOR SCAN ", Entry::ShortRangeScan},
    {2, " 2 = LONG RANGE SENSOR SCAN  ", Entry::LongRangeScan},
    {3, " 3 = FIRE PHASERS            ", Entry::FirePhasers},
    {4, " 4 = FIRE PHOTON TORPEDOES   ", Entry::FireTorpedoes},
    {5, " 5 = DAMAGE CONTROL REPORT   ", Entry::DamageReport},
    {6, " 6 = SELF-DESTRUCT           ", Entry::SelfDestruct},
    {7, " 7 = ABANDON SHIP            ", Entry::AbandonShip},
    {8, " 8 = ACTIVATE ENERGY SHEILDS ", Entry::RaiseShields},
    {9, " 9 = DEACTIVATE ENERGY SHEILD", Entry::LowerShields},
    {10, "10 = FIRE EXPERIMNT DEATH RAY", Entry::DeathRay},
    {11, "11 = BEAM TO STAR BASE       ", Entry::Teleport},
    {12, "12 = ENGAGE IMPULSE ENGINES  ", Entry::ImpulseEngines},
    {13, "13 = ATTEMPT REPAIRS TO SHIP ", Entry::AttemptRepairs},
    {14, "14 = PRINT CURRENT POSITION  ", Entry::ShowPosition},
    {15, "15 = MAP OF KNOWN GALAXY     ", Entry::ShowKnownGalaxyMap},
    {98, std::nullopt, Entry::ShowCommandMenu},
    {99, std::nullopt, Entry::ShowTrueGalaxy},
};

// The commands the menu lists, in the table's order.
constexpr int listedCommands() {
  int n = 0;
  for (const Command& c : kCommands) n += c.menuLine.has_value();
  return n;
}

}  // namespace engine
