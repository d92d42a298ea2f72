// The captain's log on disk, $XDG_STATE_HOME/darkzone/log: one record a line,
// oldest first (log_lines.h). Reading holds a shared flock on the file;
// adding a game an exclusive one, waited for at most a second, and keeps what
// the log keeps: the record is appended on a line of its own, or the file is
// written anew beside it (log.tmp.*) and renamed over it when anything has
// to go. Either way the file is read a line at a time. The directory and the
// file are private, and anything but a regular file (a symbolic link above
// all) is refused.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/result.h"
#include "log/log_lines.h"

namespace app {

// `dir`/log.
std::string logPath(const std::string& dir);

// What a reading of the log found.
struct LogReading {
  bool found = false;             // false: there is no log yet
  bool endsWithLineBreak = true;  // false: its last line was cut short
};

// The log at `path` read under a shared lock, from its start, line by line
// to `visitor`, and again for as long as `readAgain` (may be empty) says so
// after a reading. A file that cannot be read is a failure naming it.
Result<LogReading> readLogLines(const std::string& path, LineVisitor& visitor,
                                const std::function<bool()>& readAgain = {});

// The whole log at `path` (readLogLines), its records' keys kept or not.
Result<LogContents> readLog(const std::string& path, Keys keys = Keys::Kept);

// What became of a game given to the log.
enum class LogAppend {
  Added,          // its record is in the log now
  AlreadyLogged,  // the log held its record already (its game's id)
  Deferred,       // not now: another program held the log longer than the wait, or a stop signal came
};

// How long adding a game waits for another program (a listing, another
// game's ending) to let go of the log.
inline constexpr int kLogLockWaitMs = 1000;

// Add `record` to the log in `dir`, creating the directory and the file when
// they are missing. `stopRequested` (may be null) ends the wait for the lock
// and the writing of a new log at once.
Result<LogAppend> appendToLog(const std::string& dir, const LogRecord& record, bool (*stopRequested)() = nullptr);

// Those of the games `ids` that the log in `dir` holds a record of. The log
// is read only when no program is writing it (its shared lock is taken
// without waiting): a log that is busy, missing or cannot be read holds none.
std::vector<std::string> gamesInLog(const std::string& dir, const std::vector<std::string>& ids);

// The temporary files that a program killed while it wrote a new log left
// beside it, removed when no program holds the log (its lock is taken
// without waiting; when it is held, they wait for another time).
void removeLogLeftovers(const std::string& dir);

}  // namespace app
