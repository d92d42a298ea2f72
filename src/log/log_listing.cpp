// The tables of the captain's log.
#include "log/log_listing.h"

#include <algorithm>
#include <cmath>

#include "frame/console.h"

namespace app {
namespace {

constexpr std::size_t kWidth = 80;
enum Column { Number, Date, Version, Seed, EndingColumn, Zargoths, Stardates, Rating, kColumns };
static_assert(kColumns == kListingColumns);
constexpr bool kRightAligned[kListingColumns] = {true, false, false, true, false, true, true, true};
constexpr char kDailyMark = '*';
constexpr const char* kDailyFootnote = "* a daily game: the galaxy of its day, the same for every player";
constexpr const char* kEveryGame = "Every game, newest first";

// The stardates a game took, to a tenth: the log keeps them as the game
// printed them, with every stray digit.
std::string tenths(const std::string& gameNumber) {
  const double v = console::parseNumber(gameNumber).value;
  if (v >= 999.95) return ">999";
  if (v <= -999.95) return "<-999";
  const long t = std::lround(std::fabs(v) * 10.0);
  return std::string(v < 0 && t != 0 ? "-" : "") + std::to_string(t / 10) + "." + std::to_string(t % 10);
}

// A game the listing shows: its index among the log's games, the oldest
// first, and its record.
struct Picked {
  std::size_t index;
  const LogRecord* record;
};

// A table of `games` of a log of `total` games, each numbered back from the
// newest.
ListingTable tableOf(std::string title, std::size_t total, const std::vector<Picked>& games) {
  ListingTable t{std::move(title), {}};
  for (const Picked& g : games) t.rows.push_back(listingRow(*g.record, total - g.index));
  return t;
}

// The games from the newest back, at most `n` of them.
std::vector<Picked> newestFirst(const std::vector<const LogRecord*>& records, std::size_t n) {
  std::vector<Picked> out;
  for (std::size_t k = records.size(); k-- > 0 && out.size() < n;) out.push_back(Picked{k, records[k]});
  return out;
}

bool isTodaysDaily(const LogRecord& r, std::uint16_t todaysSeed) { return r.daily && r.seed == todaysSeed; }

// One set of column widths for every table, so they line up, and the gap
// between the columns. Where a daily game is shown, every seed keeps a place
// for its mark.
struct Layout {
  bool anyDaily = false;
  std::array<std::size_t, kListingColumns> width{};
  std::size_t gap = 2;

  ListingRow marked(ListingRow cells) const {
    if (anyDaily && cells[Seed].back() != kDailyMark) cells[Seed] += ' ';
    return cells;
  }
  void widen(const ListingRow& cells) {
    const ListingRow r = marked(cells);
    for (int c = 0; c < kListingColumns; ++c) width[c] = std::max(width[c], r[c].size());
  }
  // Once every row has widened it.
  void finish() {
    std::size_t total = 0;
    for (std::size_t w : width) total += w;
    gap = total + 2 * (kListingColumns - 1) <= kWidth ? 2 : 1;
  }
  std::string line(const ListingRow& cells) const {
    const ListingRow r = marked(cells);
    std::string out;
    for (int c = 0; c < kListingColumns; ++c) {
      if (c > 0) out.append(gap, ' ');
      const std::size_t pad = width[c] - r[c].size();
      if (kRightAligned[c]) out.append(pad, ' ');
      out += r[c];
      if (!kRightAligned[c]) out.append(pad, ' ');
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  }
};

ListingRow headingRow() {
  ListingRow heading;
  for (int c = 0; c < kListingColumns; ++c) heading[c] = kListingHeadings[c];
  return heading;
}

std::string summaryOf(std::size_t games) { return "The captain's log holds " + plural(games, "game", "games") + "."; }

// The tables as text.
std::string render(const Listing& listing) {
  Layout layout;
  layout.anyDaily = !listing.footnote.empty();
  layout.widen(headingRow());
  for (const ListingTable& t : listing.tables)
    for (const ListingRow& r : t.rows) layout.widen(r);
  layout.finish();

  std::string out = listing.summary + "\n\n";
  if (listing.tables.empty()) return out + listing.none + "\n";
  for (std::size_t t = 0; t < listing.tables.size(); ++t) {
    if (t > 0) out += '\n';
    out += listing.tables[t].title + "\n";
    out += layout.line(headingRow());
    for (const ListingRow& r : listing.tables[t].rows) out += layout.line(r);
  }
  if (layout.anyDaily) out += "\n" + listing.footnote + "\n";
  return out;
}

// The listing of a log of `total` games: `best` its best ratings, best first
// (the standard view), `shown` the other games the view shows, newest first.
Listing listingOf(std::size_t total, Arguments::LogView view, std::uint16_t todaysSeed,
                  const std::vector<Picked>& best, const std::vector<Picked>& shown) {
  Listing listing;
  listing.summary = summaryOf(total);
  switch (view) {
    case Arguments::LogView::Standard:
      if (!best.empty())
        listing.tables.push_back(
            tableOf(best.size() == kBestRatings ? "The ten best ratings" : "The best ratings", total, best));
      listing.tables.push_back(tableOf(shown.size() == total
                                           ? kEveryGame
                                           : "The latest " + plural(shown.size(), "game", "games") + ", newest first",
                                       total, shown));
      break;
    case Arguments::LogView::All:
      listing.tables.push_back(tableOf(kEveryGame, total, shown));
      break;
    case Arguments::LogView::Daily: {
      const std::string seed = "(seed " + std::to_string(todaysSeed) + ")";
      if (shown.empty()) listing.none = "No daily game of today " + seed + " is in it.";
      else listing.tables.push_back(tableOf("Today's daily games " + seed + ", newest first", total, shown));
      break;
    }
  }
  for (const ListingTable& t : listing.tables)
    for (const ListingRow& r : t.rows)
      if (r[Seed].back() == kDailyMark) listing.footnote = kDailyFootnote;
  return listing;
}

}  // namespace

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

ListingRow listingRow(const LogRecord& r, std::size_t number) {
  ListingRow cells;
  cells[Number] = std::to_string(number);
  cells[Date] = r.time.substr(0, 10);
  cells[Version] = r.shortVersion ? "short" : "regular";
  cells[Seed] = r.seed ? std::to_string(*r.seed) : "-";
  if (r.daily) cells[Seed] += kDailyMark;
  cells[EndingColumn] = endingWord(r.ending);
  cells[Zargoths] = std::to_string(r.zargothsDestroyed) + "/" + std::to_string(r.zargothsStart);
  cells[Stardates] = tenths(r.stardatesUsed) + "/" + r.stardatesAllowed;
  cells[Rating] = r.rating.empty() ? "-" : r.rating;
  return cells;
}

Listing listLog(const std::vector<const LogRecord*>& records, Arguments::LogView view, std::uint16_t todaysSeed) {
  std::vector<Picked> best, shown;
  switch (view) {
    case Arguments::LogView::Standard: {
      std::vector<std::optional<float>> ratings;
      for (const LogRecord* r : records) ratings.push_back(ratingValue(*r));
      for (std::size_t k : bestRatings(ratings, kBestRatings)) best.push_back(Picked{k, records[k]});
      shown = newestFirst(records, kLatestShown);
      break;
    }
    case Arguments::LogView::All:
      shown = newestFirst(records, records.size());
      break;
    case Arguments::LogView::Daily:
      for (const Picked& g : newestFirst(records, records.size()))
        if (isTodaysDaily(*g.record, todaysSeed)) shown.push_back(g);
      break;
  }
  return listingOf(records.size(), view, todaysSeed, best, shown);
}

std::string formatListing(const std::vector<const LogRecord*>& records, Arguments::LogView view,
                          std::uint16_t todaysSeed) {
  return render(listLog(records, view, todaysSeed));
}

struct ListingReader::Kept {
  std::size_t index;
  float rating;
  LogRecord record;
};

// Every row widens both layouts, with and without room for a daily mark:
// which one applies is known once every game has been read.
struct ListingReader::Columns {
  bool anyDaily = false;
  Layout withMarks{true}, withoutMarks{false};
  const Layout& chosen() const { return anyDaily ? withMarks : withoutMarks; }
};

ListingReader::ListingReader(Arguments::LogView view, std::uint16_t todaysSeed)
    : view_(view), todaysSeed_(todaysSeed), columns_(std::make_unique<Columns>()) {
  columns_->withMarks.widen(headingRow());
  columns_->withoutMarks.widen(headingRow());
}

ListingReader::~ListingReader() = default;

void ListingReader::line(std::string_view text, ParsedLine& parsed) {
  if (text.empty()) return;  // an empty line is nothing at all
  if (parsed.kind != LineKind::Record) {
    if (reading_ == 1) ++skipped_;
    return;
  }
  LogRecord& r = parsed.record;
  std::string().swap(r.keys);  // never shown
  if (reading_ == 2) {  // every game's line, numbered now that their count is known
    const std::size_t index = lineStarts_.size();
    lineStarts_.push_back(lines_.size());
    lines_ += columns_->chosen().line(listingRow(r, records_ - index));
    return;
  }
  const std::size_t index = records_++;
  switch (view_) {
    case Arguments::LogView::Standard:
      if (const std::optional<float> rating = ratingValue(r)) {
        // Best first; of equal ratings the older game first.
        const auto at = std::upper_bound(best_.begin(), best_.end(), *rating,
                                         [](float x, const Kept& k) { return x > k.rating; });
        if (static_cast<std::size_t>(at - best_.begin()) < kBestRatings) {
          best_.insert(at, Kept{index, *rating, r});
          if (best_.size() > kBestRatings) best_.pop_back();
        }
      }
      shown_.push_back(Kept{index, 0, std::move(r)});
      if (shown_.size() > kLatestShown) shown_.erase(shown_.begin());
      break;
    case Arguments::LogView::Daily:
      if (isTodaysDaily(r, todaysSeed_)) shown_.push_back(Kept{index, 0, std::move(r)});
      break;
    case Arguments::LogView::All: {
      const ListingRow row = listingRow(r, index);
      columns_->anyDaily = columns_->anyDaily || r.daily;
      columns_->withMarks.widen(row);
      columns_->withoutMarks.widen(row);
      break;
    }
  }
}

void ListingReader::longLine(std::string_view, bool ends) {
  if (ends && reading_ == 1) ++skipped_;
}

bool ListingReader::readAgain() {
  if (view_ != Arguments::LogView::All || reading_ != 1) return false;
  // The oldest game has the largest number.
  ListingRow widest = headingRow();
  widest[Number] = std::to_string(records_);
  for (Layout* layout : {&columns_->withMarks, &columns_->withoutMarks}) {
    layout->widen(widest);
    layout->finish();
  }
  reading_ = 2;
  return true;
}

std::string ListingReader::text() const {
  if (view_ != Arguments::LogView::All) {
    std::vector<Picked> best, shown;
    for (const Kept& k : best_) best.push_back(Picked{k.index, &k.record});
    for (auto k = shown_.rbegin(); k != shown_.rend(); ++k) shown.push_back(Picked{k->index, &k->record});
    return render(listingOf(records_, view_, todaysSeed_, best, shown));
  }
  const Layout& layout = columns_->chosen();
  std::string out = summaryOf(records_) + "\n\n" + kEveryGame + "\n" + layout.line(headingRow());
  for (std::size_t k = lineStarts_.size(); k-- > 0;) {
    const std::size_t end = k + 1 < lineStarts_.size() ? lineStarts_[k + 1] : lines_.size();
    out.append(lines_, lineStarts_[k], end - lineStarts_[k]);
  }
  if (columns_->anyDaily) out += "\n" + std::string(kDailyFootnote) + "\n";
  return out;
}

}  // namespace app
