// What the page's live region reads out of the game's output lines: each
// finished line once, and the question the game waits at once, as soon as it
// is asked. The line that question ends with, once answered, gives only the
// answer, as the question was read already. Blank lines are left out.
#pragma once
#include <string>
#include <vector>

namespace web {

class LiveLines {
 public:
  // The lines to read out now. `finished`: the output lines ended since the
  // last call, oldest first; `open`: the line still being written (the
  // question, with what has been typed of its answer), "" at the end.
  std::vector<std::string> take(const std::vector<std::string>& finished, const std::string& open);

 private:
  std::string question_;  // the open question that was read out
};

}  // namespace web
