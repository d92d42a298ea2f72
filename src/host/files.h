// Whole files read and written safely, for saves and whatever else the game
// keeps: a read opens only a regular file, never follows a symbolic link and
// cannot block on a pipe; a write goes to a fresh private temporary file
// beside the target, is flushed to disk and renamed over it, so a crash, a
// full disk or a size limit leaves the old file whole. The state directory
// the player's games are kept in. And a listing's text written to standard
// output, its failure told apart from its reader leaving.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "host/result.h"

namespace app {

// The whole of the regular file `path`, refused when it holds more than
// `limit` bytes. The failure is the reason alone ("No such file or
// directory", "it is not a regular file", ...).
Result<std::string> readFile(const std::string& path, std::size_t limit);

// A file written anew through a temporary file named `tempStem` plus six
// random characters (in the same directory, created anew with mode 0600),
// then flushed and renamed over `path`, the directory flushed after. Until
// it is committed `path` is as it was; given up (a failure, or never
// committed) the temporary file is gone. `stopRequested` (may be null) is
// asked while writing and before each flush: once it says yes, the write is
// given up, so a stop signal is not held up by a slow disk.
class FileReplacement {
 public:
  static Result<FileReplacement> begin(const std::string& path, const std::string& tempStem,
                                       bool (*stopRequested)() = nullptr);
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  FileReplacement(const FileReplacement&) = delete;
  ~FileReplacement();

  // More of the file's bytes (gathered, and written in large pieces). The
  // first failure stays: every later call and commit() report it.
  Status write(std::string_view bytes);
  // The whole file in place of `path`.
  Status commit();

 private:
  FileReplacement(std::string path, std::string temp, int fd, bool (*stopRequested)())
      : path_(std::move(path)), temp_(std::move(temp)), fd_(fd), stopRequested_(stopRequested) {}
  Status writeNow(std::string_view bytes);
  Status flushPending();
  Status giveUp(bool stopped);

  std::string path_, temp_;
  int fd_ = -1;
  bool (*stopRequested_)() = nullptr;
  std::string pending_;
  std::string failure_;
};

// Write `bytes` to `path` as a FileReplacement does.
Status writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& tempStem,
                           bool (*stopRequested)() = nullptr);

// `dir` and every missing directory above it, private to the player.
Status makeDirectories(const std::string& dir);

// The state directory, where the unfinished games and the captain's log are
// kept ($XDG_STATE_HOME/darkzone, or ~/.local/state/darkzone), or a failure
// when neither XDG_STATE_HOME nor HOME names one.
Result<std::string> saveDirectory();

// `text` on standard output, for what a listing prints: the exit status, 0
// when it was all written or when its reader went away (a pipe into `head`
// takes what it wants), else 1 after one line on standard error saying that
// `what` could not be written, and why.
int printListing(std::string_view text, const std::string& what);

// `line` and its line break on standard error, for what a listing command
// says beside its text or instead of it; a failure to write it changes
// nothing.
void printNote(const std::string& line);

}  // namespace app
