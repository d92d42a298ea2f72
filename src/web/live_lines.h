// The lines of output the page's live region reads out: each row of the
// screen once, as the cursor leaves it, and the question the game waits at,
// without repeating what was already read of it. It follows the rows the
// console reports as the plain transcript does and knows nothing of the page.
#pragma once
#include <string>
#include <vector>

#include "terminal/screen.h"

namespace web {

class LiveLines {
 public:
  // The cursor is about to leave `row`: its text is a finished line.
  void rowLeft(const terminal::Screen& screen, int row);
  // A saved game was restored: the rows above the cursor are read first.
  void restored(const terminal::Screen& screen);
  // The lines to read out now, at a read of the keyboard (`final`: at the
  // end, when the cursor's row is finished too), trailing blanks trimmed.
  // Blank lines are left out.
  std::vector<std::string> take(const terminal::Screen& screen, bool final = false);

 private:
  void finish(const std::string& text, int row);

  std::vector<std::string> pending_;
  int questionRow_ = 0;   // the row whose beginning was read at a read of the keyboard
  std::string question_;  // what was read of it
};

}  // namespace web
