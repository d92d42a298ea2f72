// The tables of the captain's log.
#include "app/log_listing.h"

#include <array>
#include <cmath>

#include "frame/console.h"

namespace app {
namespace {

// Only decides the gap between columns; a line that is still wider is not cut.
constexpr std::size_t kWidth = 80;

// A game's row: its cells in column order.
enum Column { Number, Date, Version, Seed, EndingColumn, Zargoths, Stardates, Rating, kColumns };
// This array and the next are indexed by Column, so a new column needs its entry at the same place
// in both.
constexpr const char* kHeadings[kColumns] = {"#", "DATE", "VERSION", "SEED", "ENDING", "ZARGOTHS", "STARDATES", "RATING"};
constexpr bool kRightAligned[kColumns] = {true, false, false, true, false, true, true, true};

using Row = std::array<std::string, kColumns>;

// The stardates a game took, to a tenth: the log keeps them as the game
// printed them, with every stray digit.
std::string tenths(const std::string& gameNumber) {
  const double v = console::parseNumber(gameNumber).value;
  // From 999.95 on, rounding would print 1000.0. Below it 999.94 gives t = 9999 and "999.9", so
  // the text stays within six characters, sign included.
  if (v >= 999.95) return ">999";
  if (v <= -999.95) return "<-999";
  // Rounded without the sign, which is put back by hand: -0.3 gives t = 3, and t / 10 = 0 could
  // not carry the minus. -0.04 gives t = 0 and prints as "0.0".
  const long t = std::lround(std::fabs(v) * 10.0);
  return std::string(v < 0 && t != 0 ? "-" : "") + std::to_string(t / 10) + "." + std::to_string(t % 10);
}

// Tables share the one list of records, so a game has the same number in each table that shows it.
struct Table {
  std::string title;
  std::vector<std::size_t> games;  // indices into the records
};

// Lays out tables in two passes: all rows are built and measured first, then written, since a late
// row may widen a column of the first table. It keeps a reference to the caller's records, which
// must outlive it.
class Listing {
 public:
  explicit Listing(const std::vector<const LogRecord*>& records) : records_(records) {}

  std::string render(const std::vector<Table>& tables) {
    // Has to be settled before the heading and the rows are built, as both leave room for the star
    // by it. Only games that are in a table count.
    anyDaily_ = false;
    for (const Table& t : tables)
      for (std::size_t k : t.games) anyDaily_ = anyDaily_ || records_[k]->daily;
    // One set of column widths for every table, so they line up.
    Row heading;
    for (int c = 0; c < kColumns; ++c) heading[c] = kHeadings[c];
    // Stands over the column of stars, so SEED lines up with the digits.
    if (anyDaily_) heading[Seed] += ' ';
    std::array<std::size_t, kColumns> width{};
    std::vector<std::vector<Row>> rows;
    for (const Table& t : tables) {
      rows.emplace_back();
      for (std::size_t k : t.games) rows.back().push_back(row(k));
    }
    auto widen = [&](const Row& r) {
      for (int c = 0; c < kColumns; ++c) width[c] = std::max(width[c], r[c].size());
    };
    widen(heading);
    for (const auto& table : rows)
      for (const Row& r : table) widen(r);
    std::size_t total = 0;
    for (std::size_t w : width) total += w;
    // Eight columns have seven gaps: cells of 66 characters make 66 + 14 = 80 and keep two spaces,
    // 67 make 81 and fall back to one.
    const std::size_t gap = total + 2 * (kColumns - 1) <= kWidth ? 2 : 1;

    std::string out;
    for (std::size_t t = 0; t < tables.size(); ++t) {
      if (t > 0) out += '\n';
      out += tables[t].title + "\n";
      out += line(heading, width, gap);
      for (const Row& r : rows[t]) out += line(r, width, gap);
    }
    if (anyDaily_) out += "\n* a daily game: the galaxy of its day, the same for every player\n";
    return out;
  }

 private:
  Row row(std::size_t k) const {
    const LogRecord& r = *records_[k];
    Row cells;
    // Counted from the newest: of 12 records the last, k = 11, is number 1 and the oldest is 12. A
    // game's number therefore grows as more are logged.
    cells[Number] = std::to_string(records_.size() - k);
    cells[Date] = r.time.substr(0, 10);
    cells[Version] = r.shortVersion ? "short" : "regular";
    cells[Seed] = r.seed ? std::to_string(*r.seed) : "-";
    // The space keeps the digits of other games in line with those of the starred ones.
    if (anyDaily_) cells[Seed] += r.daily ? '*' : ' ';
    cells[EndingColumn] = endingWord(r.ending);
    cells[Zargoths] = std::to_string(r.zargothsDestroyed) + "/" + std::to_string(r.zargothsStart);
    // Only the stardates used are rounded; the allowance is shown as logged.
    cells[Stardates] = tenths(r.stardatesUsed) + "/" + r.stardatesAllowed;
    cells[Rating] = r.rating.empty() ? "-" : r.rating;
    return cells;
  }

  static std::string line(const Row& cells, const std::array<std::size_t, kColumns>& width, std::size_t gap) {
    std::string out;
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) out.append(gap, ' ');
      // Cannot wrap below zero, as the widths were taken over the heading and every row.
      const std::size_t pad = width[c] - cells[c].size();
      if (kRightAligned[c]) out.append(pad, ' ');
      out += cells[c];
      if (!kRightAligned[c]) out.append(pad, ' ');
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  }

  const std::vector<const LogRecord*>& records_;
  bool anyDaily_ = false;
};

// The games from the newest back, at most `n` of them.
std::vector<std::size_t> newestFirst(const std::vector<const LogRecord*>& records, std::size_t n) {
  std::vector<std::size_t> out;
  // The test sees k before the step down, so the body runs from size - 1 to 0, and not at all for
  // an empty list.
  for (std::size_t k = records.size(); k-- > 0 && out.size() < n;) out.push_back(k);
  return out;
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Expects the records oldest first; the order of the tables and the numbers of the games both rest
// on it.
std::string formatListing(const std::vector<const LogRecord*>& records, Arguments::LogView view,
                          std::uint16_t todaysSeed) {
  std::vector<Table> tables;
  std::string summary = "The captain's log holds " + plural(records.size(), "game", "games") + ".\n\n";
  switch (view) {
    case Arguments::LogView::Standard: {
      std::vector<std::optional<float>> ratings;
      // Games without a rating get an entry too, so the indices bestRatings returns are those of
      // the records.
      for (const LogRecord* r : records) ratings.push_back(ratingValue(*r));
      Table best{"", bestRatings(ratings, kBestRatings)};
      best.title = best.games.size() == kBestRatings ? "The ten best ratings" : "The best ratings";
      // With no rated game this table is left out rather than shown empty.
      if (!best.games.empty()) tables.push_back(best);
      Table latest{"", newestFirst(records, kLatestShown)};
      latest.title = latest.games.size() == records.size() ? "Every game, newest first"
                                                           : "The latest " + plural(latest.games.size(), "game", "games") + ", newest first";
      tables.push_back(latest);
      break;
    }
    case Arguments::LogView::All:
      tables.push_back({"Every game, newest first", newestFirst(records, records.size())});
      break;
    case Arguments::LogView::Daily: {
      Table daily{"Today's daily games (seed " + std::to_string(todaysSeed) + "), newest first", {}};
      // A game without a seed never equals today's, so it is left out.
      for (std::size_t k : newestFirst(records, records.size()))
        if (records[k]->daily && records[k]->seed == todaysSeed) daily.games.push_back(k);
      // Without a match there is a sentence instead of a table with headings alone.
      if (daily.games.empty()) return summary + "No daily game of today (seed " + std::to_string(todaysSeed) + ") is in it.\n";
      tables.push_back(daily);
      break;
    }
  }
  return summary + Listing(records).render(tables);
}

}  // namespace app
