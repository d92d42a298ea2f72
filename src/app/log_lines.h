// The captain's log as text, wherever it is kept (the terminal game's file,
// the browser's storage): its lines read back into records, damaged lines
// skipped and counted and a newer release's lines kept as they stand; what
// the log keeps (the latest 10,000 games, the replays of the latest 100 and
// of the ten best ratings); and the text of what it keeps.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/captains_log.h"

namespace app {

inline constexpr std::size_t kKeptGames = 10000;
inline constexpr std::size_t kKeptReplays = 100;  // of the latest games, and of the best ratings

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

// Reads the log's text piece by piece into `out`, however the pieces cut
// its lines; a line longer than any record is passed over without being
// kept, so a huge one costs no memory.
class LogLineReader {
 public:
  explicit LogLineReader(LogContents& out) : out_(out) {}
  void add(const char* data, std::size_t n);
  // The last line, if the text did not end with a line break.
  void finish();

 private:
  void finishLine();

  LogContents& out_;
  std::string line_;
  bool overlong_ = false;
};

// The log kept as `text`; an empty text is no log yet.
LogContents logOfText(std::string_view text);

// Adds `record` as the newest game, then keeps what the log keeps; true when
// anything older had to go (a game, or a replay).
bool addToLog(std::vector<LogEntry>& entries, const LogRecord& record);

// The log's text: one line for each entry, oldest first, each ending in a
// line break.
std::string logText(const std::vector<LogEntry>& entries);

}  // namespace app
