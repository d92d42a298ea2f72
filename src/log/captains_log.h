// The captain's log: one record for each finished game, kept one to a line.
// A record holds when the game ended, the release that played it, short or
// regular version, its seed and whether it was the galaxy of the day, how it
// ended, the stardates it took of those allowed, the enemies destroyed of the
// starting force, the rating as the game printed it, and what replays it
// exactly (the instructions document it read and the keys typed), and the
// game's id, which tells that the game has ended, so its save can never be
// continued. Every field is checked when a record is made and when a line is
// read back, so a damaged or foreign line is told apart, and nothing but these
// values (the password above all) can ever be written into the log.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/sha256.h"
#include "frame/game.h"
#include "host/host.h"
#include "host/result.h"
#include "log/log_keys.h"

namespace app {

// How a game ended, one word each in the log.
enum class Ending : std::uint8_t {
  Victory,       // the last ZARGOTH destroyed
  Destroyed,     // the ship's energy gone
  TimeUp,        // the mission's time ran out
  Abandoned,     // the ship abandoned late in the mission, with no rescue
  Captured,      // surrendered or abandoned, and no starbase left to send the captain to
  SelfDestruct,  // the self-destruct with the right password
  Entropy,       // warp 12's implosion, a third crossing of the edge, a stop in a supernova's
                 // quadrant, the death ray's backfire
  Supernova,     // a supernova in the ship's own quadrant
  Implosion,     // the impulse engines imploded
  Teleporter,    // the teleporter's malfunction
};
inline constexpr int kEndingCount = 10;

std::string_view endingWord(Ending ending);
std::optional<Ending> endingNamed(std::string_view word);

// True for a release as the log writes it: digits and dots, at most 24,
// with a digit first, last and between any two dots.
bool isReleaseName(std::string_view text);

// What the front end knows of a game when it has ended, as plain values.
struct FinishedGame {
  std::int64_t endedAt = 0;  // seconds since 1970-01-01 UTC
  int utcOffset = 0;         // the local clock's offset east of UTC, in seconds
  std::string release;       // the program's release, e.g. "1.0.0"
  bool shortVersion = false;
  // Unknown for a game resumed from a save of an earlier release, which
  // kept no seed: such a game is logged without its replay.
  std::optional<std::uint16_t> seed;
  bool daily = false;
  Ending ending = Ending::Destroyed;
  float stardatesUsed = 0;     // the stardate less the starting one
  float stardatesAllowed = 0;  // the mission's years
  float zargothsStart = 0;
  float zargothsLeft = 0;
  std::optional<float> rating;             // the rating the game printed, if it printed one
  std::optional<common::Digest> document;  // the DARKZONE.DOC the game read, if it read one
  std::vector<LoggedKey> keys;             // from the title on; empty when not known
  std::string game;                        // the game's id (isGameIdText); empty when it has none
};

// What the game says of a finished game and the keys typed in it, as the log
// takes them; when it ended and the release are the caller's to fill in.
// The keys go only with a history kept whole since the title.
Result<FinishedGame> finishedGameOf(const engine::Outcome& outcome, const console::KeyHistory& keys);

// One game of the log, every value as it is written in the log.
struct LogRecord {
  std::string time;     // ISO 8601 with the UTC offset
  std::string release;  // digits and dots
  bool shortVersion = false;
  std::optional<std::uint16_t> seed;  // "-" in the log when unknown
  bool daily = false;
  Ending ending = Ending::Destroyed;
  std::string stardatesUsed;     // in the game's number format, without its blanks
  std::string stardatesAllowed;  // the same
  int zargothsDestroyed = 0;
  int zargothsStart = 0;
  std::string rating;    // as the game printed it, without the blanks; empty when none
  std::string document;  // the document's SHA-256 in hex; empty when none was read
  std::string keys;      // escaped (log_keys.h); empty when the game has no replay
  // The game's id, which no other game has: the name of its save at a
  // terminal, the page's own id in the browser. Once a record holds it, the
  // game has ended and its save is not continued. Empty in a record of the
  // log's first format, which kept no id.
  std::string game;

  bool hasReplay() const { return !keys.empty(); }
  bool operator==(const LogRecord&) const = default;
};

// The escaped keys of a game are kept up to this size; a longer game is
// logged without its replay.
inline constexpr std::size_t kMaxKeysText = 256 * 1024;
// No line of the log is longer (the keys and every other field at their
// longest fit well inside it).
inline constexpr std::size_t kMaxLineLength = kMaxKeysText + 1024;

// The record of a finished game; fails when a value is one no game can have.
Result<LogRecord> makeRecord(const FinishedGame& game);

// The record of a game that has just ended, at `ended`, played by the
// program's `release`, whose id is `game` ("" for none): finishedGameOf and
// makeRecord in one, as every keeper of the log takes it.
Result<LogRecord> recordOfEnding(const engine::Outcome& outcome, const console::KeyHistory& keys,
                                 const Moment& ended, const std::string& release, const std::string& game = "");

// True for a text that can be a game's id in the log: 1 to 32 lower-case
// letters, digits and dashes (a terminal game's id is 16 hex digits, the
// browser's a few groups of base-36 digits).
bool isGameIdText(std::string_view text);

// The record as its line, without the line end: the format tag, the fields
// separated by tabs, and a checksum of all that. A record with a game's id
// is written in the log's second format, the id right after the tag; one
// without, in the first, as the first release wrote it.
std::string formatLine(const LogRecord& record);

// What a line of the log turned out to be.
enum class LineKind {
  Record,   // a record of a format this release reads (the first or the second)
  Foreign,  // a line of another format of the log (a newer release's)
  Damaged,  // anything else
};
struct ParsedLine {
  LineKind kind = LineKind::Damaged;
  LogRecord record;    // for a Record
  std::string reason;  // for a Damaged line: what is wrong
};
ParsedLine parseLine(std::string_view line);

// The rating as a number, for ranking; nullopt when the game printed none.
std::optional<float> ratingValue(const LogRecord& record);

// The best ratings: listed first by darkzone --log, their replays kept.
inline constexpr std::size_t kBestRatings = 10;

// Indices of the `n` best of `ratings` (the games' ratings, oldest game
// first), best first; of equal ratings the older game ranks higher, and a
// game without a rating never ranks.
std::vector<std::size_t> bestRatings(const std::vector<std::optional<float>>& ratings, std::size_t n);

}  // namespace app
