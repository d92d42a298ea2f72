// The tables of the captain's log.
#include "app/log_listing.h"

#include <cmath>

#include "frame/console.h"

namespace app {
namespace {

constexpr std::size_t kWidth = 80;
enum Column { Number, Date, Version, Seed, EndingColumn, Zargoths, Stardates, Rating, kColumns };
static_assert(kColumns == kListingColumns);
// In the order of Column: Date, Version and EndingColumn start at the left edge of their column,
// the rest end at the right one.
constexpr bool kRightAligned[kListingColumns] = {true, false, false, true, false, true, true, true};
constexpr char kDailyMark = '*';

// The stardates a game took, to a tenth: the log keeps them as the game
// printed them, with every stray digit.
std::string tenths(const std::string& gameNumber) {
  const double v = console::parseNumber(gameNumber).value;
  // From 999.95 up, rounding to a tenth would give 1000.0 and widen the column, so both ends are
  // capped.
  if (v >= 999.95) return ">999";
  if (v <= -999.95) return "<-999";
  // Rounding in whole tenths keeps both parts in step: 12.96 becomes 130, then "13.0". The sign is
  // put back only if a tenth is left, so -0.04 prints as "0.0", not "-0.0".
  const long t = std::lround(std::fabs(v) * 10.0);
  return std::string(v < 0 && t != 0 ? "-" : "") + std::to_string(t / 10) + "." + std::to_string(t % 10);
}

// Records run oldest first but numbers count from the newest: of 5 records, k = 4 is game 1 and k
// = 0 is game 5. findLoggedReplay inverts this same sum, so the two must change together.
ListingRow row(const std::vector<const LogRecord*>& records, std::size_t k) {
  return listingRow(*records[k], records.size() - k);
}

ListingTable table(std::string title, const std::vector<const LogRecord*>& records,
                   const std::vector<std::size_t>& games) {
  ListingTable t{std::move(title), {}};
  for (std::size_t k : games) t.rows.push_back(row(records, k));
  return t;
}

// The games from the newest back, at most `n` of them.
std::vector<std::size_t> newestFirst(const std::vector<const LogRecord*>& records, std::size_t n) {
  std::vector<std::size_t> out;
  // The index is unsigned, so it is tested before it is lowered; an empty log ends the loop at
  // once.
  for (std::size_t k = records.size(); k-- > 0 && out.size() < n;) out.push_back(k);
  return out;
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string line(const ListingRow& cells, const std::array<std::size_t, kListingColumns>& width, std::size_t gap) {
  std::string out;
  for (int c = 0; c < kListingColumns; ++c) {
    if (c > 0) out.append(gap, ' ');
    // The width must be at least the cell's size, or this unsigned subtraction wraps round.
    // render() ensures it by widening over every row first.
    const std::size_t pad = width[c] - cells[c].size();
    if (kRightAligned[c]) out.append(pad, ' ');
    out += cells[c];
    if (!kRightAligned[c]) out.append(pad, ' ');
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\n";
}

// The tables as text, with one set of column widths for every table, so they
// line up. Where a daily game is shown, every seed keeps a place for its mark.
std::string render(Listing listing) {
  ListingRow heading;
  for (int c = 0; c < kListingColumns; ++c) heading[c] = kListingHeadings[c];
  // listLog sets the footnote only when a row it shows carries the mark, so it also tells whether
  // the seeds need the extra place.
  const bool anyDaily = !listing.footnote.empty();
  if (anyDaily) {
    // With the extra space "1234 " and "1234*" end in the same column and their digits line up.
    // This has to come before the widths are measured.
    heading[Seed] += ' ';
    for (ListingTable& t : listing.tables)
      for (ListingRow& r : t.rows)
        if (r[Seed].back() != kDailyMark) r[Seed] += ' ';
  }
  std::array<std::size_t, kListingColumns> width{};
  auto widen = [&](const ListingRow& r) {
    for (int c = 0; c < kListingColumns; ++c) width[c] = std::max(width[c], r[c].size());
  };
  widen(heading);
  for (const ListingTable& t : listing.tables)
    for (const ListingRow& r : t.rows) widen(r);
  std::size_t total = 0;
  for (std::size_t w : width) total += w;
  // Eight columns have seven gaps, so two spaces fit while the cells total at most 66; at 67 the
  // gap drops to one, giving 74.
  const std::size_t gap = total + 2 * (kListingColumns - 1) <= kWidth ? 2 : 1;

  std::string out = listing.summary + "\n\n";
  // Only the Daily view can leave no tables; the other views show a bare heading for an empty log.
  if (listing.tables.empty()) return out + listing.none + "\n";
  for (std::size_t t = 0; t < listing.tables.size(); ++t) {
    if (t > 0) out += '\n';
    out += listing.tables[t].title + "\n";
    out += line(heading, width, gap);
    for (const ListingRow& r : listing.tables[t].rows) out += line(r, width, gap);
  }
  if (anyDaily) out += "\n" + listing.footnote + "\n";
  return out;
}

}  // namespace

ListingRow listingRow(const LogRecord& r, std::size_t number) {
  ListingRow cells;
  cells[Number] = std::to_string(number);
  cells[Date] = r.time.substr(0, 10);
  cells[Version] = r.shortVersion ? "short" : "regular";
  // The cell is never empty, as a missing seed gives "-"; render() and listLog rely on that when
  // they look at its last character.
  cells[Seed] = r.seed ? std::to_string(*r.seed) : "-";
  if (r.daily) cells[Seed] += kDailyMark;
  cells[EndingColumn] = endingWord(r.ending);
  cells[Zargoths] = std::to_string(r.zargothsDestroyed) + "/" + std::to_string(r.zargothsStart);
  cells[Stardates] = tenths(r.stardatesUsed) + "/" + r.stardatesAllowed;
  cells[Rating] = r.rating.empty() ? "-" : r.rating;
  return cells;
}

Listing listLog(const std::vector<const LogRecord*>& records, Arguments::LogView view, std::uint16_t todaysSeed) {
  Listing listing;
  listing.summary = "The captain's log holds " + plural(records.size(), "game", "games") + ".";
  switch (view) {
    case Arguments::LogView::Standard: {
      std::vector<std::optional<float>> ratings;
      for (const LogRecord* r : records) ratings.push_back(ratingValue(*r));
      // ratings has one entry for each record, in the same order and empty where there is no
      // rating, so the positions returned here index records too.
      const std::vector<std::size_t> best = bestRatings(ratings, kBestRatings);
      if (!best.empty())
        listing.tables.push_back(
            table(best.size() == kBestRatings ? "The ten best ratings" : "The best ratings", records, best));
      const std::vector<std::size_t> latest = newestFirst(records, kLatestShown);
      // With 20 games or fewer the table holds them all and says so; with 25 it is titled "The
      // latest 20 games".
      listing.tables.push_back(table(latest.size() == records.size()
                                         ? "Every game, newest first"
                                         : "The latest " + plural(latest.size(), "game", "games") + ", newest first",
                                     records, latest));
      break;
    }
    case Arguments::LogView::All:
      listing.tables.push_back(table("Every game, newest first", records, newestFirst(records, records.size())));
      break;
    case Arguments::LogView::Daily: {
      std::vector<std::size_t> daily;
      // Filtering positions rather than copying records keeps each game's number in the whole log,
      // which --replay needs. An ordinary game that happens to use today's seed is left out.
      for (std::size_t k : newestFirst(records, records.size()))
        if (records[k]->daily && records[k]->seed == todaysSeed) daily.push_back(k);
      const std::string seed = "(seed " + std::to_string(todaysSeed) + ")";
      if (daily.empty()) listing.none = "No daily game of today " + seed + " is in it.";
      else listing.tables.push_back(table("Today's daily games " + seed + ", newest first", records, daily));
      break;
    }
  }
  // Looking at the finished rows covers every view, and a daily game that is in the log but not
  // shown adds no footnote.
  for (const ListingTable& t : listing.tables)
    for (const ListingRow& r : t.rows)
      if (r[Seed].back() == kDailyMark) listing.footnote = "* a daily game: the galaxy of its day, the same for every player";
  return listing;
}

std::string formatListing(const std::vector<const LogRecord*>& records, Arguments::LogView view,
                          std::uint16_t todaysSeed) {
  return render(listLog(records, view, todaysSeed));
}

}  // namespace app
