// The PC character set: the Unicode character each of the 256 PC codes is drawn
// as, and the way back from a typed Unicode character to its PC code.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace terminal {

// The Unicode character for PC code c (control codes 0-31 and 127 map to
// their PC glyphs, never to control characters).
char32_t pcToUnicode(std::uint8_t c);

// The PC code of a typed character, if the PC character set has it.
std::optional<std::uint8_t> unicodeToPc(char32_t u);

// Append the UTF-8 encoding of u to out.
void appendUtf8(std::string& out, char32_t u);

// Incremental UTF-8 decoder: feed bytes, get whole characters. Invalid
// sequences are dropped.
class Utf8Decoder {
 public:
  // Returns a character when byte completes one; nothing otherwise.
  std::optional<char32_t> feed(std::uint8_t byte);
  void reset() { need_ = 0; }

 private:
  char32_t value_ = 0;
  int need_ = 0;
  char32_t min_ = 0;
};

}  // namespace terminal
