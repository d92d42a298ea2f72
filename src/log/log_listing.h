// What `darkzone --log` prints: the ten best ratings and the latest 20 games,
// every game, or today's daily games, as plain text tables that fit 80
// columns. Each game carries its number in the log, 1 being the newest, the
// number --replay takes. The same tables, cell by cell, are what the browser
// page's captain's log shows in its own style.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/arguments.h"
#include "log/captains_log.h"
#include "log/log_lines.h"

namespace app {

inline constexpr std::size_t kLatestShown = 20;

// A game's row: its cells in column order, under these headings.
inline constexpr int kListingColumns = 8;
inline constexpr const char* kListingHeadings[kListingColumns] = {"#",      "DATE",     "VERSION",   "SEED",
                                                                  "ENDING", "ZARGOTHS", "STARDATES", "RATING"};
using ListingRow = std::array<std::string, kListingColumns>;

// The row of `record`, shown as game `number`.
ListingRow listingRow(const LogRecord& record, std::size_t number);

// `n` and its noun, `one` or `many`: "1 game", "3 games".
std::string plural(std::size_t n, const char* one, const char* many);

struct ListingTable {
  std::string title;
  std::vector<ListingRow> rows;
};

// The listing before it is laid out: the seed of a daily game ends in "*",
// and `footnote` then says what that means.
struct Listing {
  std::string summary;               // how many games the log holds
  std::vector<ListingTable> tables;  // none when the view has no game
  std::string none;                  // when there is no table: why
  std::string footnote;              // "" when no game shown is a daily one
};

// The listing of `records` (oldest first) for `view`. `todaysSeed` picks the
// daily games of the Daily view.
Listing listLog(const std::vector<const LogRecord*>& records, Arguments::LogView view, std::uint16_t todaysSeed);

// The same listing as text, each line ending in a line break.
std::string formatListing(const std::vector<const LogRecord*>& records, Arguments::LogView view,
                          std::uint16_t todaysSeed);

// formatListing's text made as the log's lines are read (LogLineReader),
// holding only the games it shows: the best ratings and the latest games, or
// today's daily games. The view of every game reads the log twice: the first
// reading finds the columns' widths, the second makes each game's line.
class ListingReader : public LineVisitor {
 public:
  ListingReader(Arguments::LogView view, std::uint16_t todaysSeed);
  ~ListingReader() override;
  void line(std::string_view text, ParsedLine& parsed) override;
  void longLine(std::string_view piece, bool ends) override;
  // After a reading: true when the log is to be read once more.
  bool readAgain();
  std::size_t records() const { return records_; }
  std::size_t skipped() const { return skipped_; }
  // The text, once the readings are done.
  std::string text() const;

 private:
  struct Kept;
  struct Columns;
  Arguments::LogView view_;
  std::uint16_t todaysSeed_;
  int reading_ = 1;
  std::size_t records_ = 0, skipped_ = 0;
  std::vector<Kept> best_, shown_;  // the best ratings, best first; the other games shown, oldest first
  // The view of every game: the columns, and its lines, oldest first.
  std::unique_ptr<Columns> columns_;
  std::string lines_;
  std::vector<std::size_t> lineStarts_;
};

}  // namespace app
