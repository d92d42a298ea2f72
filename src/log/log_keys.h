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

#include "frame/key_history.h"
#include "host/result.h"

namespace app {

// A key as the game's key history keeps it (frame/key_history.h).
using LoggedKey = console::KeyHistory::Entry;

// Printable ASCII stands for itself except the backslash; the rest:
//   \\ backslash   \n Enter   \b Backspace   \t Tab   \xHH other PC codes
//   \F01-\F10 function keys   \* a secret character   \? a wrong one
std::string escapeKeys(const std::vector<LoggedKey>& keys);
// The keys back from that text; fails on anything escapeKeys cannot write.
Result<std::vector<LoggedKey>> unescapeKeys(std::string_view text);

}  // namespace app
