// The bridge subsystem's entries and helpers: the "COMMAND:" prompt and its
// dispatch, the short-range scan with its status panel, the long-range scan,
// the position report and the maps, and damage control.
#pragma once
#include <string_view>

#include "frame/game.h"

namespace engine {

// bridge/command_loop.cpp
Entry commandPrompt(Game& g);
Entry commandInput(Game& g);
Entry invalidCommand(Game& g);

// bridge/short_range_scan.cpp
Entry shortRangeScan(Game& g);
Entry showSectorGrid(Game& g);

// bridge/scans_and_maps.cpp
Entry longRangeScan(Game& g);
Entry showPosition(Game& g);
Entry showKnownGalaxyMap(Game& g);
Entry showCommandMenu(Game& g);
Entry showTrueGalaxy(Game& g);
// Line k (1-22) of the command menu, 29 characters: the commands the table
// of commands lists (frame/commands.h), then the compass rose.
inline constexpr int kCommandMenuLines = 22;
std::string_view commandMenuLine(int k);

// bridge/damage_control.cpp
Entry damageReport(Game& g);
Entry damageTable(Game& g);
Entry attemptRepairs(Game& g);

}  // namespace engine
