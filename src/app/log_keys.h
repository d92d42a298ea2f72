// The keys of a finished game as the captain's log keeps them for its
// replay: every key typed from the title on, Backspace and F1-F10 included,
// with the characters of secret lines (the password, the self-destruct)
// replaced by placeholders. Written as one line of printable ASCII with
// backslash escapes, so a record stays one line whatever was typed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/result.h"

namespace app {

struct LoggedKey {
  enum class Kind : std::uint8_t {
    Char,         // code: a PC character code
    Enter,
    Backspace,
    Function,     // code: 1-10 for F1-F10
    Secret,       // a character of the password, or of a self-destruct entry that matched it
    WrongSecret,  // a character of a self-destruct entry that did not match
  };
  Kind kind = Kind::Char;
  std::uint8_t code = 0;

  static LoggedKey ch(std::uint8_t c) { return {Kind::Char, c}; }
  static LoggedKey secret() { return {Kind::Secret, 0}; }
  static LoggedKey wrongSecret() { return {Kind::WrongSecret, 0}; }
  bool operator==(const LoggedKey&) const = default;
};

// Printable ASCII stands for itself except the backslash; the rest:
//   \\ backslash   \n Enter   \b Backspace   \t Tab   \xHH other PC codes
//   \F01-\F10 function keys   \* a secret character   \? a wrong one
std::string escapeKeys(const std::vector<LoggedKey>& keys);
// The keys back from that text; fails on anything escapeKeys cannot write.
Result<std::vector<LoggedKey>> unescapeKeys(std::string_view text);

}  // namespace app
