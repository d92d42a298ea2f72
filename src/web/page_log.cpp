// The captain's log kept in the page, and its listing.
#include "web/page_log.h"

#include <cstdio>

#include "log/captains_log.h"
#include "log/log_lines.h"
#include "log/log_listing.h"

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
  page.showLog(listing, log.skipped);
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
  for (const auto& item : items) out += (out.size() > 1 ? "," : "") + write(item);
  return out + "]";
}

}  // namespace

std::string listingJson(const app::Listing& listing, std::size_t skipped) {
  const auto text = [](const std::string& s) { return quoted(s); };
  const auto row = [&](const app::ListingRow& r) { return array(r, text); };
  const auto table = [&](const app::ListingTable& t) {
    return "{\"title\":" + quoted(t.title) + ",\"rows\":" + array(t.rows, row) + "}";
  };
  std::vector<std::string> headings(std::begin(app::kListingHeadings), std::end(app::kListingHeadings));
  return "{\"summary\":" + quoted(listing.summary) + ",\"none\":" + quoted(listing.none) +
         ",\"footnote\":" + quoted(listing.footnote) + ",\"skipped\":" + std::to_string(skipped) +
         ",\"headings\":" + array(headings, text) + ",\"tables\":" + array(listing.tables, table) + "}";
}

}  // namespace web
