// The captain's log as text, wherever it is kept (the terminal game's file,
// the browser's storage): its lines read back into records, damaged lines
// skipped and counted and a newer release's lines kept as they stand; what
// the log keeps (the latest 10,000 games, the replays of the latest 100 and
// of the ten best ratings); and a game added to it. The text is only ever
// read line by line, so however large the log has grown, reading it and
// trimming it hold a few records at a time (the ten best set aside), never
// the whole log. A line that cannot be read is never dropped: a trim keeps it
// where it is, byte for byte.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/captains_log.h"

namespace app {

inline constexpr std::size_t kKeptGames = 10000;
inline constexpr std::size_t kKeptReplays = 100;  // of the latest games, and of the best ratings

// What is done with each line of the log as it is read.
class LineVisitor {
 public:
  virtual ~LineVisitor() = default;
  // A line without its line break (empty for an empty line), and what
  // parseLine makes of it.
  virtual void line(std::string_view text, ParsedLine& parsed) = 0;
  // A line longer than any record, in pieces as they come (none of them kept
  // by the reader), `ends` on its last: a damaged line.
  virtual void longLine(std::string_view piece, bool ends) = 0;
};

// Cuts the log's text into lines piece by piece, however the pieces cut
// them, and hands each to a visitor: no line longer than a record is ever
// held whole.
class LogLineReader {
 public:
  explicit LogLineReader(LineVisitor& visitor) : visitor_(visitor) {}
  void add(const char* data, std::size_t n);
  // The last line, if the text did not end with a line break.
  void finish();
  // True when the text was empty or ended with a line break.
  bool endedWithLineBreak() const { return lastByte_ == '\n'; }

 private:
  void endLine();

  LineVisitor& visitor_;
  std::string line_;
  bool overlong_ = false;
  char lastByte_ = '\n';
};

// A line of the log worth keeping: a record, or a line of another format of
// the log (a newer release's), kept as it stands.
struct LogEntry {
  bool foreign = false;
  LogRecord record;  // when not foreign
  std::string line;  // when foreign
  // The record came with its keys, whether or not they were kept in it
  // (Keys::Dropped): the game can be replayed and shared.
  bool replay = false;
};

struct LogContents {
  bool found = false;              // false: there is no log yet
  std::vector<LogEntry> entries;   // oldest first
  std::size_t skipped = 0;         // damaged lines and lines of another format
  bool endsWithLineBreak = true;   // false: the last line was cut short
  // The records alone, oldest first.
  std::vector<const LogRecord*> records() const;
};

// Whether records keep their keys as the log is read into LogContents: a
// listing shows none, and they are what takes room.
enum class Keys { Kept, Dropped };

// Reads lines into LogContents.
class LogContentsReader : public LineVisitor {
 public:
  LogContentsReader(LogContents& out, Keys keys) : out_(out), keys_(keys) { out_.found = true; }
  void line(std::string_view text, ParsedLine& parsed) override;
  void longLine(std::string_view piece, bool ends) override;

 private:
  LogContents& out_;
  Keys keys_;
};

// The log kept as `text`; an empty text is no log yet.
LogContents logOfText(std::string_view text, Keys keys = Keys::Kept);

// Game `number` of the log as --log numbers them (1 is the newest), read in
// two readings of the log's lines that hold one record at most: the first
// counts the records, the second takes the game. Damaged lines and lines of
// another format count as skipped, not as games.
class NumberedRecord : public LineVisitor {
 public:
  explicit NumberedRecord(std::size_t number) : number_(number) {}
  void line(std::string_view text, ParsedLine& parsed) override;
  void longLine(std::string_view piece, bool ends) override;
  // After a reading: true when the log is to be read once more for the game.
  bool readAgain();

  std::size_t records = 0, skipped = 0;  // as the first reading counted them
  std::optional<LogRecord> game;         // after the second: the game, when the log holds one of that number

 private:
  std::size_t number_;
  bool counted_ = false;
  std::size_t index_ = 0;
};

// Game `number` of the log kept as `text` (NumberedRecord), with its keys.
std::optional<LogRecord> numberedRecord(std::string_view text, std::size_t number);

// Those of the games `ids` (game ids, none of them empty) whose record the
// log's lines hold, each once, in the order their records come.
class LoggedGames : public LineVisitor {
 public:
  explicit LoggedGames(const std::vector<std::string>& ids) : ids_(ids) {}
  void line(std::string_view text, ParsedLine& parsed) override;
  void longLine(std::string_view, bool) override {}

  std::vector<std::string> found;

 private:
  const std::vector<std::string>& ids_;
};

// Adding one game to the log and keeping what the log keeps, in readings of
// the log's lines that each hold a few records at a time. The survey (a
// first reading, and a second one for a log of far more games than it
// keeps) counts the games, sets the best ratings aside and tells whether the
// game is in the log already. Where nothing has to go the record is then
// appended; otherwise a rewrite (one more reading) gives the new log, line by
// line: every line as it was, the lines that cannot be read included, but
// for the games older than the latest 10,000, the replays no longer kept
// (those lines written again without their keys), and the added game last.
class LogAddition {
 public:
  explicit LogAddition(LogRecord added);

  // The visitor of a survey reading. After it, surveyAgain() says whether
  // another survey reading is needed.
  LineVisitor& survey();
  bool surveyAgain();

  // The log holds the game already (its id is in a record).
  bool alreadyLogged() const { return alreadyLogged_; }
  // Something has to go, so the log is written anew; else the record is
  // appended.
  bool rewriteNeeded() const;
  // The added record's line with its line break, for an append.
  const std::string& addedLine() const { return addedLine_; }

  // The visitor of the rewrite reading: each line of the new log, with its
  // line break, goes to `write` (in pieces, for a long damaged line);
  // finishRewrite() writes the added game.
  LineVisitor& rewrite(std::function<void(std::string_view)> write);
  void finishRewrite();

 private:
  class Survey;
  class Rewrite;
  struct Ranked {
    float rating;
    std::size_t record;  // its index among the records, oldest first
    std::size_t game;    // its index among the games (records and foreign lines)
  };
  struct Placed {
    std::size_t record, game;
  };
  void rank(const Ranked& r);
  std::size_t dropped() const;  // the games that go for being too old
  std::vector<std::size_t> bestKept() const;
  bool replayKept(std::size_t record) const;
  void decide();

  LogRecord added_;
  std::string addedLine_;
  bool alreadyLogged_ = false;
  int surveys_ = 0;
  // What the latest survey found.
  std::size_t games_ = 0, records_ = 0;
  std::vector<Ranked> best_;      // the best ratings seen, best first, at most bestRoom_
  std::size_t bestRoom_ = 0;
  std::size_t droppedBefore_ = 0;  // in a second survey: the games already known to go
  std::vector<Placed> replays_;   // the records with replays, up to kReplaysRoom of them
  bool replaysOverflow_ = false;
  // Decided after the survey.
  std::size_t drop_ = 0;
  std::vector<std::size_t> keptBest_;
  std::unique_ptr<LineVisitor> visitor_;
};

// The log's text with `record` added as the newest game, kept as the log
// keeps it (LogAddition); the text as it was when the game is in it already.
std::string logTextWith(std::string_view text, const LogRecord& record);

// True when the log kept as `text` holds a record of the game whose id is
// `game`.
bool logHoldsGame(std::string_view text, const std::string& game);

}  // namespace app
