// Recorded whole games: the keys a game was played with, and at each question
// the fingerprint of the screen and the generator's state, written by
// darkzone_record from random play. Replaying the keys must reproduce every
// fingerprint, which pins every screen and every random draw of those games
// however the code behind them is reshaped.
//
// Keys file: one typed line per file line, ending in Enter; a line ending in
// "\c" has no Enter. Escapes: "\\" a backslash, "\b" Backspace, "\t" Tab,
// "\F07" the function key F7 (two digits), "\?" a key the game ignores,
// "\xHH" any other PC character code outside printable ASCII.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/key.h"
#include "terminal/screen.h"

namespace testing_support {

std::string encodeKeys(const std::vector<terminal::Key>& keys);
// The keys of a keys file; throws std::runtime_error on a malformed file.
std::vector<terminal::Key> decodeKeys(const std::string& text);

// FNV-1a over every cell (code, colours, blink), the cursor and the width.
std::uint64_t screenFingerprint(const terminal::Screen& screen);

// One question of a recorded game: which key read it was (counted from 0
// over every read of the game), the screen's fingerprint and the
// generator's state at that read.
struct Checkpoint {
  long read = 0;
  std::uint64_t screen = 0;
  std::uint64_t generator = 0;
};
std::string encodeCheckpoints(const std::vector<Checkpoint>& points);
std::vector<Checkpoint> decodeCheckpoints(const std::string& text);

// A read is fingerprinted when it starts a question: the first read, and
// every read after a key other than a plain character.
inline bool startsQuestion(long read, const terminal::Key& previous) {
  return read == 0 || previous.kind != terminal::Key::Kind::Char;
}

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace testing_support
