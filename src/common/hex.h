// Bytes written as lower-case hexadecimal digits, two to a byte (checksums,
// game ids and the \xHH escapes of messages and logged keys), and such digits
// read back.
#pragma once
#include <cstdint>
#include <string>

namespace common {

inline void appendHex(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// The value of a lower-case hexadecimal digit, or -1 for any other character.
inline int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace common
