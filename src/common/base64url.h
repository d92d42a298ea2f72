// Bytes written with the 64 characters that pass through a link, a chat and
// a command line untouched (A-Z a-z 0-9 - _), three bytes to four
// characters, without padding; and read back only from exactly the text
// that writing them gives, so no two texts stand for the same bytes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace common {

std::string toBase64Url(std::string_view bytes);

// The bytes back; nullopt for a character outside the 64, a length no bytes
// give, or leftover bits that are not zero.
std::optional<std::string> fromBase64Url(std::string_view text);

// True for a character of the 64.
bool isBase64UrlCharacter(char c);

}  // namespace common
