// What a player reads in a terminal of 80 columns: every line the program
// prints must fit, apart from the paths it quotes (a path is as long as it
// is) and a replay code, a line of one word to be copied whole. Lines are
// counted in characters, as the terminal shows them.
#pragma once
#include <string>

namespace testing_support {

constexpr std::size_t kTerminalColumns = 80;

// The lines of `text` wider than 80 columns once the paths in them are
// taken out (a path: a word that begins with "/", or with "(/", without the
// punctuation that ends its sentence), one per line with its width; "" when
// every line fits.
inline std::string linesPastColumn80(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.find(' ') == std::string::npos) line.clear();  // one word: a code, copied whole
    for (std::size_t at = 0; at < line.size(); ++at) {
      if (line[at] != '/' || (at > 0 && line[at - 1] != ' ' && line[at - 1] != '(')) continue;
      std::size_t past = line.find(' ', at);
      if (past == std::string::npos) past = line.size();
      while (past > at + 1 && std::string(".,:;)").find(line[past - 1]) != std::string::npos) --past;
      line.erase(at, past - at);
    }
    std::size_t width = 0;
    for (unsigned char c : line) width += (c & 0xC0) != 0x80;  // UTF-8: one column a character
    if (width > kTerminalColumns) out += std::to_string(width) + " columns: " + text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace testing_support
