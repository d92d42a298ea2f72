// Asks the terminal database, before curses takes over, whether a terminal
// type can be driven at all: known, and with cursor addressing.
#pragma once

namespace terminal {

// True when `type` is in the terminal database and can place the cursor.
// Leaves nothing behind and writes nothing to the terminal.
bool terminalCanBeDriven(const char* type, int fd);

}  // namespace terminal
