// Whole files read and written safely, for saves and whatever else the game
// keeps: a read opens only a regular file, never follows a symbolic link and
// cannot block on a pipe; a write goes to a fresh private temporary file
// beside the target, is flushed to disk and renamed over it, so a crash, a
// full disk or a size limit leaves the old file whole.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "app/result.h"

namespace app {

// The whole of the regular file `path`, refused when it holds more than
// `limit` bytes. The failure is the reason alone ("No such file or
// directory", "it is not a regular file", ...).
Result<std::string> readFile(const std::string& path, std::size_t limit);

// Write `bytes` to `path` through a temporary file named `tempStem` plus six
// random characters (in the same directory, created anew with mode 0600),
// flushed, renamed over `path`; the directory is flushed after. On failure
// the temporary file is gone and `path` is as it was. `stopRequested` (may
// be null) is asked while writing and before each flush: once it says yes,
// the write is given up, so a stop signal is not held up by a slow disk.
Status writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& tempStem,
                           bool (*stopRequested)() = nullptr);

// `dir` and every missing directory above it, private to the player.
Status makeDirectories(const std::string& dir);

}  // namespace app
