// The --log command: the log's directory, the listing, the notes.
#include "log/log_command.h"

#include <ctime>
#include <string>

#include "host/calendar.h"
#include "host/files.h"
#include "host/printable.h"
#include "log/log_file.h"
#include "log/log_listing.h"

namespace app {

int runLogCommand(Arguments::LogView view) {
  const Result<std::string> dir = saveDirectory();
  if (!dir) {
    printNote("darkzone: cannot read the captain's log: " + dir.error());
    return 2;
  }
  const std::string path = logPath(*dir);
  // Read line by line, holding only the games shown, however large the log.
  ListingReader listing(view, dailySeed(std::time(nullptr)));
  const Result<LogReading> read = readLogLines(path, listing, [&] { return listing.readAgain(); });
  if (!read) {
    printNote("darkzone: " + read.error());
    return 2;
  }
  const std::string text = listing.records() == 0
                               ? "No game is in the captain's log yet (" + printable(path) + ").\n"
                               : listing.text();
  if (const int status = printListing(text, "the listing"); status != 0) return status;
  if (const std::size_t skipped = listing.skipped(); skipped > 0)
    printNote("darkzone: " + printable(path) + ": " + plural(skipped, "line", "lines") +
              " skipped (damaged, or from another release)");
  return 0;
}

}  // namespace app
