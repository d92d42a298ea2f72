// Sharing a finished game: its replay code, one word of the characters a
// link, a chat and a command line pass untouched, that holds all a replay
// needs (the release that played it, short or regular, the seed, whether it
// was the galaxy of the day, the digest of the DARKZONE.DOC it read and the
// keys typed from the title on, the password only as the log's placeholders,
// and a fingerprint of how it ended) and a check value; and the result line
// that goes with it into a chat.
// Plain computation, shared by the terminal program and the browser page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/result.h"
#include "log/captains_log.h"

namespace app {

// A game as its code carries it, every value as the captain's log writes it.
struct SharedGame {
  std::string release;  // digits and dots
  bool shortVersion = false;
  std::uint16_t seed = 0;
  bool daily = false;
  std::string document;  // the document's SHA-256 in hex; empty when none was read
  std::string keys;      // escaped (log_keys.h), never empty
  // How the game ended, as outcomeFingerprint gives it: a replay that ends
  // otherwise can say so.
  std::uint32_t outcome = 0;
  bool operator==(const SharedGame&) const = default;
};

// A fingerprint of how a logged game ended: its ending, rating, stardates
// used and ZARGOTHS destroyed of those at the start.
std::uint32_t outcomeFingerprint(const LogRecord& record);

// Every code starts with this, then the number of its format.
inline constexpr std::string_view kCodePrefix = "DZ";

// No code is longer: one whose keys take the most room the log gives them.
inline constexpr std::size_t kMaxCodeLength = (kMaxKeysText * 3 / 2 + 128) * 4 / 3;

// What a logged game shares; fails for a game the log keeps no replay of.
Result<SharedGame> sharedGameOf(const LogRecord& record);

// The game's code.
Result<std::string> encodeShareCode(const SharedGame& game);
// The code of a logged game: sharedGameOf and encodeShareCode in one.
Result<std::string> shareCodeOf(const LogRecord& record);

// The game back from its code. A code that is not one, was damaged or cut,
// holds a value no game has, or keys beyond what the log keeps is refused,
// the failure saying which in a few words.
Result<SharedGame> decodeShareCode(std::string_view code);

// The line to paste beside the code: the date the game ended, whether it
// was the galaxy of the day, the ending, the ZARGOTHS destroyed of those at
// the start, the stardates used of those allowed and the rating, the values
// as darkzone --log lists them.
std::string resultLine(const LogRecord& record);

}  // namespace app
