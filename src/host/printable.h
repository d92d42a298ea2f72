// Text from outside the program (a path from the environment, a name read
// from a directory, a reason read from a file) made safe to put in a message:
// control bytes and anything that is not valid UTF-8 are shown as \xHH, so a
// message always stays one line and can never move the cursor or retitle the
// player's window.
#pragma once
#include <string>
#include <string_view>

namespace app {

std::string printable(std::string_view text);

}  // namespace app
