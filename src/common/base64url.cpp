// Writing and reading base64url.
#include "common/base64url.h"

#include <cstdint>

namespace common {
namespace {

// The order must agree with the arithmetic in valueOf, or text written here would read back as
// other bytes.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

}  // namespace

bool isBase64UrlCharacter(char c) { return valueOf(c) >= 0; }

std::string toBase64Url(std::string_view bytes) {
  std::string out;
  // Rounds up to the exact length: 1 byte gives 2 characters, 2 give 3, 3 give 4.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int held = 0;
  for (unsigned char b : bytes) {
    // Bits already written drift off the top unharmed, since only the lowest `held` bits, at most
    // 12, are still needed.
    bits = (bits << 8) | b;
    held += 8;
    while (held >= 6) {
      held -= 6;
      out += kAlphabet[(bits >> held) & 63];
    }
  }
  // Pads the 2 or 4 bits left with zeros on the right: a single byte 0xFF ends as 3 << 4 = 48,
  // 'w'.
  if (held > 0) out += kAlphabet[(bits << (6 - held)) & 63];
  return out;
}

std::optional<std::string> fromBase64Url(std::string_view text) {
  // One character beyond a group of four holds 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    const int v = valueOf(c);
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out += static_cast<char>((bits >> held) & 0xFF);
    }
  }
  // The last character's unused bits: zero in every text toBase64Url writes.
  if ((bits & ((1u << held) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace common
