// The terminal database probe. Kept apart because <term.h> defines a macro
// for every capability name.
#include "terminal/terminfo_probe.h"

#include <curses.h>
#include <term.h>

namespace terminal {

bool terminalCanBeDriven(const char* type, int fd) {
  int status = 0;
  // With a status to fill in, setupterm reports an unknown type instead of
  // printing a message and exiting.
  if (setupterm(type, fd, &status) != OK) return false;
  const char* cup = tigetstr("cup");
  const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  cur_term = nullptr;
  return addressable;
}

}  // namespace terminal
