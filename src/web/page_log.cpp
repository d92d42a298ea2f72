// The captain's log kept in the page, and its listing.
#include "web/page_log.h"

#include <cstdint>
#include <cstdio>

#include "log/captains_log.h"
#include "log/log_lines.h"
#include "log/log_listing.h"
#include "replays/share_code.h"

namespace web {

void PageLog::gameFinished(const engine::Game& g, const engine::Outcome& outcome) {
  // The record carries the game's id, so the game's save, should it outlast
  // this moment, is never continued (continueFromPage).
  const std::string id = page_.gameId();
  const app::Result<app::LogRecord> record =
      app::recordOfEnding(outcome, g.con.keyHistory(), now_(), release_, app::isGameIdText(id) ? id : "");
  if (!record) return notKept();
  // Read afresh at each ending: another tab may have logged a game since.
  const std::string log = page_.storedLog();
  const std::string kept = app::logTextWith(log, *record);
  if (kept != log && !page_.keepLog(kept)) notKept();
}

void PageLog::notKept() {
  if (told_) return;
  told_ = true;
  page_.logNotKept();
}

void showLog(Page& page) {
  const app::LogContents log = app::logOfText(page.storedLog(), app::Keys::Dropped);
  const std::vector<const app::LogRecord*> records = log.records();
  app::Listing listing;
  if (records.empty()) listing.none = "No games yet.";
  else listing = app::listLog(records, app::Arguments::LogView::Standard, 0);
  // Whether each record, oldest first, came with its replay.
  std::vector<std::uint8_t> replays;
  for (const app::LogEntry& e : log.entries)
    if (!e.foreign) replays.push_back(e.replay);
  // The games shown that have one, by the number their row starts with.
  std::vector<std::size_t> shareable;
  for (const app::ListingTable& table : listing.tables) {
    for (const app::ListingRow& row : table.rows) {
      std::size_t number = 0;
      for (char digit : row[0]) number = number * 10 + static_cast<std::size_t>(digit - '0');
      if (number >= 1 && number <= replays.size() && replays[replays.size() - number]) shareable.push_back(number);
    }
  }
  page.showLog(listing, log.skipped, shareable);
}

void shareGame(Page& page, int number) {
  const std::optional<app::LogRecord> record =
      number > 0 ? app::numberedRecord(page.storedLog(), static_cast<std::size_t>(number)) : std::nullopt;
  if (!record) return page.shareRefused("the captain's log holds no game " + std::to_string(number));
  const app::Result<std::string> code = app::shareCodeOf(*record);
  if (!code) return page.shareRefused(code.error());
  page.shareOffered(*code, app::resultLine(*record));
}

namespace {

// A JSON string: the listing's texts are printable ASCII, but any byte is
// written safely.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

template <typename List, typename Write>
std::string array(const List& items, Write write) {
  std::string out = "[";
  // A length above 1 means an item already follows the bracket, as every writer used here returns
  // at least its two delimiters.
  for (const auto& item : items) out += (out.size() > 1 ? "," : "") + write(item);
  return out + "]";
}

}  // namespace

std::string listingJson(const app::Listing& listing, std::size_t skipped, const std::vector<std::size_t>& shareable) {
  const auto text = [](const std::string& s) { return quoted(s); };
  const auto row = [&](const app::ListingRow& r) { return array(r, text); };
  const auto table = [&](const app::ListingTable& t) {
    return "{\"title\":" + quoted(t.title) + ",\"rows\":" + array(t.rows, row) + "}";
  };
  std::vector<std::string> headings(std::begin(app::kListingHeadings), std::end(app::kListingHeadings));
  return "{\"summary\":" + quoted(listing.summary) + ",\"none\":" + quoted(listing.none) +
         ",\"footnote\":" + quoted(listing.footnote) + ",\"skipped\":" + std::to_string(skipped) +
         ",\"headings\":" + array(headings, text) + ",\"tables\":" + array(listing.tables, table) +
         ",\"shareable\":" + array(shareable, [](std::size_t n) { return std::to_string(n); }) + "}";
}

}  // namespace web
