// Reading the captain's log's lines, and what the log keeps of them.
#include "app/log_lines.h"

#include <cstring>

namespace app {
namespace {

// Keep the latest games, and the replays of the latest games and of the best
// ratings; true when anything had to go.
bool trim(std::vector<LogEntry>& entries) {
  bool changed = false;
  // Foreign lines count towards the limit too. The erasing comes before the pointers below are
  // taken, as it moves the entries.
  if (entries.size() > kKeptGames) {
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kKeptGames));
    changed = true;
  }
  std::vector<LogRecord*> records;
  // Runs parallel to `records`, so an index from bestRatings fits both and `keep` as well.
  std::vector<std::optional<float>> ratings;
  for (LogEntry& e : entries)
    if (!e.foreign) {
      records.push_back(&e.record);
      ratings.push_back(ratingValue(e.record));
    }
  std::vector<bool> keep(records.size(), false);
  // With 250 records this starts at 150; with 100 or fewer it starts at 0, as the unsigned
  // subtraction would wrap.
  for (std::size_t k = records.size() > kKeptReplays ? records.size() - kKeptReplays : 0; k < records.size(); ++k)
    keep[k] = true;
  for (std::size_t k : bestRatings(ratings, kBestRatings)) keep[k] = true;
  for (std::size_t k = 0; k < records.size(); ++k)
    if (!keep[k] && records[k]->hasReplay()) {
      // Only the keys go; the game stays listed. A replay already dropped does not count as a
      // change, so the caller need not rewrite the file for it.
      records[k]->keys.clear();
      changed = true;
    }
  return changed;
}

}  // namespace

// The pointers lead into `entries` and hold only until that vector changes or goes away.
std::vector<const LogRecord*> LogContents::records() const {
  std::vector<const LogRecord*> out;
  for (const LogEntry& e : entries)
    if (!e.foreign) out.push_back(&e.record);
  return out;
}

void LogLineReader::add(const char* data, std::size_t n) {
  while (n > 0) {
    const char* end = static_cast<const char*>(std::memchr(data, '\n', n));
    const std::size_t piece = end ? static_cast<std::size_t>(end - data) : n;
    // Once a line is too long the flag holds until its line break, so later pieces of it are
    // dropped instead of being taken for a new line.
    if (!overlong_ && line_.size() + piece <= kMaxLineLength) {
      line_.append(data, piece);
    } else {
      overlong_ = true;
      line_.clear();
    }
    // Without a line break the piece waits in line_ for the next call.
    if (!end) return;
    finishLine();
    data = end + 1;
    n -= piece + 1;
  }
}

void LogLineReader::finish() {
  // An overlong line has left line_ empty, so the flag is what gets it counted.
  if (!line_.empty() || overlong_) finishLine();
}

// Empty lines are passed over uncounted. A foreign line is both counted as skipped and kept, so a
// rewrite of the log does not lose it.
void LogLineReader::finishLine() {
  if (overlong_) {
    ++out_.skipped;
  } else if (!line_.empty()) {
    ParsedLine parsed = parseLine(line_);
    if (parsed.kind == LineKind::Damaged) {
      ++out_.skipped;
    } else {
      LogEntry e;
      e.foreign = parsed.kind == LineKind::Foreign;
      if (e.foreign) {
        ++out_.skipped;
        e.line = line_;
      } else {
        e.record = std::move(parsed.record);
      }
      out_.entries.push_back(std::move(e));
    }
  }
  line_.clear();
  overlong_ = false;
}

LogContents logOfText(std::string_view text) {
  LogContents out;
  out.found = !text.empty();
  LogLineReader lines(out);
  lines.add(text.data(), text.size());
  lines.finish();
  out.endsWithLineBreak = text.empty() || text.back() == '\n';
  return out;
}

// The new record goes last, where trim never drops it or its replay. On false the older entries
// are untouched, so appending this one line is enough.
bool addToLog(std::vector<LogEntry>& entries, const LogRecord& record) {
  entries.push_back(LogEntry{false, record, {}});
  return trim(entries);
}

std::string logText(const std::vector<LogEntry>& entries) {
  std::string text;
  for (const LogEntry& e : entries) {
    text += e.foreign ? e.line : formatLine(e.record);
    text += '\n';
  }
  return text;
}

}  // namespace app
