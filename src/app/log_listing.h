// What `darkzone --log` prints: the ten best ratings and the latest 20 games,
// every game, or today's daily games, as plain text tables that fit 80
// columns. Each game carries its number in the log, 1 being the newest, the
// number --replay takes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/captains_log.h"

namespace app {

inline constexpr std::size_t kLatestShown = 20;

// The listing of `records` (oldest first) for `view`, each line ending in a
// line break. `todaysSeed` picks the daily games of the Daily view.
std::string formatListing(const std::vector<const LogRecord*>& records, Arguments::LogView view,
                          std::uint16_t todaysSeed);

}  // namespace app
