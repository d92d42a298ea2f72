// The captain's log on disk, $XDG_STATE_HOME/darkzone/log: one record a line,
// oldest first (log_lines.h). Reading holds a shared flock on the file;
// appending an exclusive one, starts the record on a line of its own, and
// keeps what the log keeps, rewriting the file when anything had to go. The
// directory and the file are private.
#pragma once
#include <string>

#include "app/log_lines.h"
#include "app/result.h"

namespace app {

// `dir`/log.
std::string logPath(const std::string& dir);

// The log at `path`, read under a shared lock. A missing file is an empty
// log; a file that cannot be read is a failure naming it.
Result<LogContents> readLog(const std::string& path);

// Add `record` to the log in `dir`, creating the directory and the file
// when they are missing.
Status appendToLog(const std::string& dir, const LogRecord& record);

}  // namespace app
