// Reading the captain's log's lines, and adding a game to what the log keeps.
#include "log/log_lines.h"

#include <algorithm>
#include <cstring>

namespace app {
namespace {

// Room for the best ratings beyond the ten: a log holding up to this many
// games more than it keeps finds the ten best of the games it keeps in one
// survey (a full log losing its oldest game is the usual case).
constexpr std::size_t kBestSlack = 64;
// Records with replays noted in a survey. A log the game has trimmed holds
// at most the latest 100 and the ten best; more means some have to go.
constexpr std::size_t kReplaysRoom = kKeptReplays + kBestRatings + 18;

// Feeds `text` to `visitor`, line by line.
bool readText(std::string_view text, LineVisitor& visitor) {
  LogLineReader lines(visitor);
  lines.add(text.data(), text.size());
  lines.finish();
  return lines.endedWithLineBreak();
}

}  // namespace

std::vector<const LogRecord*> LogContents::records() const {
  std::vector<const LogRecord*> out;
  for (const LogEntry& e : entries)
    if (!e.foreign) out.push_back(&e.record);
  return out;
}

void LogLineReader::add(const char* data, std::size_t n) {
  if (n > 0) lastByte_ = data[n - 1];
  while (n > 0) {
    const char* end = static_cast<const char*>(std::memchr(data, '\n', n));
    const std::size_t piece = end ? static_cast<std::size_t>(end - data) : n;
    if (overlong_) {
      visitor_.longLine(std::string_view(data, piece), false);
    } else if (line_.size() + piece <= kMaxLineLength) {
      line_.append(data, piece);
    } else {
      // Longer than any record: passed on in pieces, never held whole.
      overlong_ = true;
      visitor_.longLine(line_, false);
      visitor_.longLine(std::string_view(data, piece), false);
      line_.clear();
      line_.shrink_to_fit();
    }
    if (!end) return;
    endLine();
    data = end + 1;
    n -= piece + 1;
  }
}

void LogLineReader::finish() {
  if (!line_.empty() || overlong_) endLine();
}

void LogLineReader::endLine() {
  if (overlong_) {
    visitor_.longLine({}, true);
  } else {
    ParsedLine parsed = parseLine(line_);
    visitor_.line(line_, parsed);
  }
  line_.clear();
  overlong_ = false;
}

void LogContentsReader::line(std::string_view text, ParsedLine& parsed) {
  if (text.empty()) return;  // an empty line is nothing at all
  if (parsed.kind != LineKind::Record) {
    ++out_.skipped;
    if (parsed.kind == LineKind::Foreign) out_.entries.push_back(LogEntry{true, {}, std::string(text)});
    return;
  }
  const bool replay = parsed.record.hasReplay();
  if (keys_ == Keys::Dropped) std::string().swap(parsed.record.keys);  // its room goes too
  out_.entries.push_back(LogEntry{false, std::move(parsed.record), {}, replay});
}

void LogContentsReader::longLine(std::string_view, bool ends) {
  if (ends) ++out_.skipped;
}

LogContents logOfText(std::string_view text, Keys keys) {
  LogContents out;
  LogContentsReader reader(out, keys);
  out.endsWithLineBreak = readText(text, reader);
  out.found = !text.empty();
  return out;
}

// The first reading: counts, the best ratings, the replays, the game's id.
class LogAddition::Survey : public LineVisitor {
 public:
  explicit Survey(LogAddition& a) : a_(a) {}
  void line(std::string_view, ParsedLine& parsed) override {
    if (parsed.kind == LineKind::Damaged) return;
    const std::size_t game = a_.games_++;
    if (parsed.kind == LineKind::Foreign) return;
    const LogRecord& r = parsed.record;
    const std::size_t record = a_.records_++;
    if (!a_.added_.game.empty() && r.game == a_.added_.game) a_.alreadyLogged_ = true;
    if (game < a_.droppedBefore_) return;
    if (const std::optional<float> rating = ratingValue(r)) a_.rank(Ranked{*rating, record, game});
    if (r.hasReplay()) {
      if (a_.replays_.size() < kReplaysRoom) a_.replays_.push_back(Placed{record, game});
      else a_.replaysOverflow_ = true;
    }
  }
  void longLine(std::string_view, bool) override {}

 private:
  LogAddition& a_;
};

// The rewrite: every line across, but for what has to go.
class LogAddition::Rewrite : public LineVisitor {
 public:
  Rewrite(LogAddition& a, std::function<void(std::string_view)> write) : a_(a), write_(std::move(write)) {}
  void line(std::string_view text, ParsedLine& parsed) override {
    if (parsed.kind != LineKind::Damaged) {
      const std::size_t g = game_++;
      if (g < a_.drop_) {
        if (parsed.kind == LineKind::Record) ++record_;
        return;  // older than the games the log keeps
      }
    }
    if (parsed.kind == LineKind::Record) {
      const std::size_t r = record_++;
      if (parsed.record.hasReplay() && !a_.replayKept(r)) {
        parsed.record.keys.clear();
        write_(formatLine(parsed.record) + "\n");
        return;
      }
    }
    write_(text);
    write_("\n");
  }
  void longLine(std::string_view piece, bool ends) override {
    if (!piece.empty()) write_(piece);
    if (ends) write_("\n");
  }
  void write(std::string_view text) { write_(text); }

 private:
  LogAddition& a_;
  std::function<void(std::string_view)> write_;
  std::size_t game_ = 0, record_ = 0;
};

LogAddition::LogAddition(LogRecord added)
    : added_(std::move(added)), addedLine_(formatLine(added_) + "\n"), bestRoom_(kBestRatings + kBestSlack) {}

LineVisitor& LogAddition::survey() {
  ++surveys_;
  games_ = records_ = 0;
  alreadyLogged_ = replaysOverflow_ = false;
  best_.clear();
  replays_.clear();
  visitor_ = std::make_unique<Survey>(*this);
  return *visitor_;
}

bool LogAddition::surveyAgain() {
  // So many games go that the ten best of those kept may not be among the
  // ratings set aside: a second survey sets aside the best of those alone.
  if (surveys_ == 1 && dropped() > kBestSlack) {
    droppedBefore_ = dropped();
    bestRoom_ = kBestRatings;
    return true;
  }
  decide();
  return false;
}

void LogAddition::rank(const Ranked& r) {
  // Best first; of equal ratings the older game first, so a newer one goes
  // after them.
  const auto at = std::upper_bound(best_.begin(), best_.end(), r.rating,
                                   [](float rating, const Ranked& b) { return rating > b.rating; });
  if (static_cast<std::size_t>(at - best_.begin()) >= bestRoom_) return;
  best_.insert(at, r);
  if (best_.size() > bestRoom_) best_.pop_back();
}

std::size_t LogAddition::dropped() const {
  const std::size_t games = games_ + 1;  // the added game among them
  return games > kKeptGames ? games - kKeptGames : 0;
}

std::vector<std::size_t> LogAddition::bestKept() const {
  std::vector<Ranked> kept;
  for (const Ranked& r : best_)
    if (r.game >= drop_) kept.push_back(r);
  if (const std::optional<float> rating = ratingValue(added_)) {
    const auto at = std::upper_bound(kept.begin(), kept.end(), *rating,
                                     [](float x, const Ranked& b) { return x > b.rating; });
    kept.insert(at, Ranked{*rating, records_, games_});
  }
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < kept.size() && k < kBestRatings; ++k) out.push_back(kept[k].record);
  std::sort(out.begin(), out.end());
  return out;
}

void LogAddition::decide() {
  drop_ = dropped();
  keptBest_ = bestKept();
}

bool LogAddition::replayKept(std::size_t record) const {
  return record + kKeptReplays >= records_ + 1 || std::binary_search(keptBest_.begin(), keptBest_.end(), record);
}

bool LogAddition::rewriteNeeded() const {
  if (drop_ > 0 || replaysOverflow_) return true;
  return std::any_of(replays_.begin(), replays_.end(), [&](const Placed& p) { return !replayKept(p.record); });
}

LineVisitor& LogAddition::rewrite(std::function<void(std::string_view)> write) {
  visitor_ = std::make_unique<Rewrite>(*this, std::move(write));
  return *visitor_;
}

void LogAddition::finishRewrite() {
  static_cast<Rewrite&>(*visitor_).write(addedLine_);
}

std::string logTextWith(std::string_view text, const LogRecord& record) {
  LogAddition addition(record);
  bool endsWithLineBreak = true;
  do {
    endsWithLineBreak = readText(text, addition.survey());
  } while (addition.surveyAgain());
  if (addition.alreadyLogged()) return std::string(text);
  if (!addition.rewriteNeeded()) return std::string(text) + (endsWithLineBreak ? "" : "\n") + addition.addedLine();
  std::string out;
  out.reserve(text.size() + addition.addedLine().size());
  readText(text, addition.rewrite([&](std::string_view piece) { out += piece; }));
  addition.finishRewrite();
  return out;
}

void NumberedRecord::line(std::string_view text, ParsedLine& parsed) {
  if (text.empty()) return;  // an empty line is nothing at all
  if (parsed.kind != LineKind::Record) {
    if (!counted_) ++skipped;
    return;
  }
  if (!counted_) ++records;
  else if (index_++ == records - number_) game = std::move(parsed.record);
}

void NumberedRecord::longLine(std::string_view, bool ends) {
  if (ends && !counted_) ++skipped;
}

bool NumberedRecord::readAgain() {
  if (counted_ || number_ == 0 || number_ > records) return false;
  counted_ = true;
  return true;
}

std::optional<LogRecord> numberedRecord(std::string_view text, std::size_t number) {
  NumberedRecord finder(number);
  do readText(text, finder);
  while (finder.readAgain());
  return std::move(finder.game);
}

void LoggedGames::line(std::string_view, ParsedLine& parsed) {
  const std::string& game = parsed.record.game;
  if (parsed.kind != LineKind::Record || game.empty()) return;
  if (std::find(ids_.begin(), ids_.end(), game) != ids_.end() &&
      std::find(found.begin(), found.end(), game) == found.end())
    found.push_back(game);
}

bool logHoldsGame(std::string_view text, const std::string& game) {
  if (game.empty()) return false;
  const std::vector<std::string> ids{game};
  LoggedGames finder(ids);
  readText(text, finder);
  return !finder.found.empty();
}

}  // namespace app
