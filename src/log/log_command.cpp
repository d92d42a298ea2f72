// The --log command: the log's directory, the listing, the notes.
#include "log/log_command.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "common/fd_io.h"
#include "host/calendar.h"
#include "host/files.h"
#include "host/printable.h"
#include "log/log_file.h"
#include "log/log_listing.h"

namespace app {
namespace {

// One line on standard error; a failure to write it changes nothing.
void note(const std::string& text) { (void)common::writeAll(2, "darkzone: " + text + "\n"); }

}  // namespace

int runLogCommand(Arguments::LogView view) {
  const Result<std::string> dir = saveDirectory();
  if (!dir) {
    note("cannot read the captain's log: " + dir.error());
    return 2;
  }
  const std::string path = logPath(*dir);
  // Read line by line, holding only the games shown, however large the log.
  ListingReader listing(view, dailySeed(std::time(nullptr)));
  const Result<LogReading> read = readLogLines(path, listing, [&] { return listing.readAgain(); });
  if (!read) {
    note(read.error());
    return 2;
  }
  const std::string text = listing.records() == 0
                               ? "No game is in the captain's log yet (" + printable(path) + ").\n"
                               : listing.text();
  if (const int status = printListing(text, "the listing"); status != 0) return status;
  if (const std::size_t skipped = listing.skipped(); skipped > 0)
    note(printable(path) + ": " + plural(skipped, "line", "lines") + " skipped (damaged, or from another release)");
  return 0;
}

}  // namespace app
