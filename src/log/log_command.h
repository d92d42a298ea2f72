// `darkzone --log [all|daily]`: reads the captain's log and prints its
// listing on standard output, whatever standard input and output are. No log
// yet is one line and exit status 0; a log that cannot be read is one line on
// standard error and exit status 2; damaged lines are counted in a one-line
// note on standard error.
#pragma once
#include "host/arguments.h"

namespace app {

// The exit status.
int runLogCommand(Arguments::LogView view);

}  // namespace app
