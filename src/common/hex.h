// Bytes written as lower-case hexadecimal digits, two to a byte: checksums,
// game ids and the \xHH escapes of messages and logged keys.
#pragma once
#include <cstdint>
#include <string>

namespace common {

inline void appendHex(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

}  // namespace common
