// Prints the game's commands as the page's help lists them, one "NUMBER TEXT"
// a line, from the game's own command table (the commands its menu lists,
// with their menu lines), so the help and the game cannot drift apart. Run at
// build time (under node) by the browser build.
#include <cstdio>
#include <string_view>

#include "frame/commands.h"

int main() {
  for (const engine::Command& command : engine::kCommands) {
    if (!command.menuLine) continue;
    std::string_view line = *command.menuLine;
    const std::size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) continue;
    std::string_view text = line.substr(equals + 3);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    std::printf("%d %.*s\n", static_cast<int>(command.number), static_cast<int>(text.size()), text.data());
  }
  return 0;
}
