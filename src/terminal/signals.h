// Signals that ask the game to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT) only set
// a flag; a backend's blocking read sees it and reports the keyboard closed.
#pragma once

namespace terminal {

// Install the flag-setting handlers, without SA_RESTART so a blocked read
// returns at once.
void installStopSignals();
// The signal that asked the game to stop, or 0.
int pendingStopSignal();

}  // namespace terminal
