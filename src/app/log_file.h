// The captain's log on disk, $XDG_STATE_HOME/darkzone/log: one record a line,
// oldest first. Reading skips (and counts) damaged lines; appending holds an
// exclusive flock on the file, starts the record on a line of its own, and
// trims the log to the latest 10,000 games, the replays to the latest 100
// games and the ten best ratings. The directory and the file are private.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "app/captains_log.h"
#include "app/result.h"

namespace app {

inline constexpr std::size_t kKeptGames = 10000;
inline constexpr std::size_t kKeptReplays = 100;  // of the latest games, and of the best ratings

// `dir`/log.
std::string logPath(const std::string& dir);

// A line of the log worth keeping: a record, or a line of another format of
// the log (a newer release's), kept as it stands.
struct LogEntry {
  bool foreign = false;
  LogRecord record;  // when not foreign
  std::string line;  // when foreign
};

struct LogContents {
  bool found = false;              // false: there is no log yet
  std::vector<LogEntry> entries;   // oldest first
  std::size_t skipped = 0;         // damaged lines and lines of another format
  bool endsWithLineBreak = true;   // false: the last line was cut short
  // The records alone, oldest first.
  std::vector<const LogRecord*> records() const;
};

// The log at `path`, read under a shared lock. A missing file is an empty
// log; a file that cannot be read is a failure naming it.
Result<LogContents> readLog(const std::string& path);

// Add `record` to the log in `dir`, creating the directory and the file
// when they are missing.
Status appendToLog(const std::string& dir, const LogRecord& record);

}  // namespace app
