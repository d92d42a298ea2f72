// Prints the game's commands as the page's help lists them, one "NUMBER TEXT"
// a line, from the command menu the game draws (its lines that start with a
// number), so the help and the game cannot drift apart. Run at build time
// (under node) by the browser build.
#include <cstdio>
#include <string_view>

#include "bridge/bridge.h"

int main() {
  for (int k = 1; k <= engine::kCommandMenuLines; ++k) {
    std::string_view line = engine::commandMenuLine(k);
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos || line[start] < '0' || line[start] > '9') continue;
    const std::size_t end = line.find_last_not_of(' ');
    line = line.substr(start, end - start + 1);
    const std::size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) continue;
    std::printf("%.*s %.*s\n", static_cast<int>(equals), line.data(), static_cast<int>(line.size() - equals - 3),
                line.data() + equals + 3);
  }
  return 0;
}
