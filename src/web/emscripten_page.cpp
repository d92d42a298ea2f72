// The page calls: each hands its values to the page script's game object,
// Module.darkzonePage (web/game.js). Texts cross as UTF-8, saves as bytes.
#include "web/emscripten_page.h"

#include <emscripten.h>

#include "terminal/screen.h"
#include "web/page_log.h"

// The page draws the cells that changed since the last call.
EM_JS(void, darkzone_present, (const std::uint32_t* cells, int count, int row, int col, int visible), {
  Module.darkzonePage.present(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), row, col, visible !== 0);
});

// Suspends the game until the page has a key, then writes its name into buf.
EM_ASYNC_JS(void, darkzone_next_key, (char* buf, int size), {
  const name = await Module.darkzonePage.nextKey();
  stringToUTF8(name, buf, size);
});

// Suspends the game until the page has a key or `milliseconds` have gone by;
// returns 1 with the key's name in buf, or 0 when none came.
EM_ASYNC_JS(int, darkzone_next_key_within, (int milliseconds, char* buf, int size), {
  const name = await Module.darkzonePage.nextKeyWithin(milliseconds);
  if (name === null) return 0;
  stringToUTF8(name, buf, size);
  return 1;
});

EM_JS(void, darkzone_announce, (const char* lines), {
  Module.darkzonePage.announce(UTF8ToString(lines).split('\n'));
});

// Suspends the game until the page has picked the game to continue; returns
// the length of its save (0 for a new game), which darkzone_copy_save copies.
EM_ASYNC_JS(int, darkzone_saved_game, (int newestFormat), {
  const save = await Module.darkzonePage.savedGame(newestFormat);
  Module.darkzoneSave = save;
  return save ? save.length : 0;
});

EM_JS(void, darkzone_copy_save, (char* out), {
  HEAPU8.set(Module.darkzoneSave, out);
  Module.darkzoneSave = null;
});

EM_JS(void, darkzone_store, (const char* save, int size, const char* stardate, int enemiesLeft), {
  Module.darkzonePage.store(HEAPU8.slice(save, save + size), UTF8ToString(stardate), enemiesLeft);
});

EM_JS(void, darkzone_refused, (const char* why), { Module.darkzonePage.refused(UTF8ToString(why)); });

EM_JS(void, darkzone_game_ended, (), { Module.darkzonePage.gameEnded(); });

// The id of the tab's game, written into buf (an id is a few dozen ASCII
// characters at most; a longer one arrives cut off and is not logged).
EM_JS(void, darkzone_game_id, (char* buf, int size), { stringToUTF8(Module.darkzonePage.gameId() ?? '', buf, size); });

// The log's text, kept for darkzone_copy_log; returns its length in UTF-8.
EM_JS(int, darkzone_stored_log, (), {
  Module.darkzoneLog = Module.darkzonePage.storedLog();
  return lengthBytesUTF8(Module.darkzoneLog);
});

EM_JS(void, darkzone_copy_log, (char* out, int size), {
  stringToUTF8(Module.darkzoneLog, out, size);
  Module.darkzoneLog = null;
});

EM_JS(int, darkzone_keep_log, (const char* text), { return Module.darkzonePage.keepLog(UTF8ToString(text)) ? 1 : 0; });

EM_JS(void, darkzone_log_not_kept, (), { Module.darkzonePage.logNotKept(); });

EM_JS(void, darkzone_log_listing, (const char* json), { Module.darkzonePage.showLog(JSON.parse(UTF8ToString(json))); });

EM_JS(void, darkzone_share_offered, (const char* code, const char* line), {
  Module.darkzonePage.shareOffered(UTF8ToString(code), UTF8ToString(line));
});

EM_JS(void, darkzone_share_refused, (const char* why), { Module.darkzonePage.shareRefused(UTF8ToString(why)); });

EM_JS(void, darkzone_replay_starts, (const char* otherRelease, int otherDocument), {
  Module.darkzonePage.replayStarts(UTF8ToString(otherRelease), otherDocument !== 0);
});

EM_JS(void, darkzone_replay_ended, (int stopped, int asRecorded), {
  Module.darkzonePage.replayEnded(stopped !== 0, asRecorded !== 0);
});

EM_JS(void, darkzone_replay_refused, (const char* why), { Module.darkzonePage.replayRefused(UTF8ToString(why)); });

// Suspends the game for good.
EM_ASYNC_JS(void, darkzone_halt, (), { await new Promise(() => {}); });

EM_JS(void, darkzone_closed, (), { Module.darkzonePage.ended(); });

EM_JS(void, darkzone_failed, (const char* message), { Module.darkzonePage.failed(UTF8ToString(message)); });

namespace web {

void EmscriptenPage::present(const std::uint32_t* cells, int cursorRow, int cursorCol, bool cursorVisible) {
  darkzone_present(cells, terminal::kRows * terminal::kCols, cursorRow, cursorCol, cursorVisible ? 1 : 0);
}

std::string EmscriptenPage::nextKey() {
  // Key names are short ("Backspace" is the longest the page sends); a longer
  // one arrives cut off and decodes as an ignored key.
  char name[32] = {};
  darkzone_next_key(name, sizeof name);
  return name;
}

std::optional<std::string> EmscriptenPage::nextKeyWithin(int milliseconds) {
  char name[32] = {};
  if (darkzone_next_key_within(milliseconds, name, sizeof name) == 0) return std::nullopt;
  return std::string(name);
}

void EmscriptenPage::announce(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
  darkzone_announce(joined.c_str());
}

std::string EmscriptenPage::savedGame(std::uint32_t newestFormat) {
  std::string save(static_cast<std::size_t>(darkzone_saved_game(static_cast<int>(newestFormat))), '\0');
  if (!save.empty()) darkzone_copy_save(save.data());
  return save;
}

void EmscriptenPage::store(const std::string& save, const SaveSummary& summary) {
  darkzone_store(save.data(), static_cast<int>(save.size()), summary.stardate.c_str(), summary.enemiesLeft);
}

void EmscriptenPage::refused(const std::string& why) { darkzone_refused(why.c_str()); }

void EmscriptenPage::gameEnded() { darkzone_game_ended(); }

std::string EmscriptenPage::gameId() {
  char id[64] = {};
  darkzone_game_id(id, sizeof id);
  return id;
}

std::string EmscriptenPage::storedLog() {
  std::string text(static_cast<std::size_t>(darkzone_stored_log()) + 1, '\0');
  darkzone_copy_log(text.data(), static_cast<int>(text.size()));
  text.pop_back();  // the terminating zero
  return text;
}

bool EmscriptenPage::keepLog(const std::string& text) { return darkzone_keep_log(text.c_str()) != 0; }

void EmscriptenPage::logNotKept() { darkzone_log_not_kept(); }

void EmscriptenPage::showLog(const app::Listing& listing, std::size_t skipped,
                             const std::vector<std::size_t>& shareable) {
  darkzone_log_listing(listingJson(listing, skipped, shareable).c_str());
}

void EmscriptenPage::shareOffered(const std::string& code, const std::string& resultLine) {
  darkzone_share_offered(code.c_str(), resultLine.c_str());
}

void EmscriptenPage::shareRefused(const std::string& why) { darkzone_share_refused(why.c_str()); }

void EmscriptenPage::replayStarts(const std::string& otherRelease, bool otherDocument) {
  darkzone_replay_starts(otherRelease.c_str(), otherDocument ? 1 : 0);
}

void EmscriptenPage::replayEnded(bool stopped, bool asRecorded) {
  darkzone_replay_ended(stopped ? 1 : 0, asRecorded ? 1 : 0);
}

void EmscriptenPage::replayRefused(const std::string& why) { darkzone_replay_refused(why.c_str()); }

void EmscriptenPage::halt() { darkzone_halt(); }

void EmscriptenPage::closed() { darkzone_closed(); }

void EmscriptenPage::failed(const std::string& message) { darkzone_failed(message.c_str()); }

}  // namespace web

// Called by the page while the game waits for a key (or has ended), when the
// player opens the captain's log: the listing goes back through showLog. It
// never waits itself, so it leaves the waiting game as it was.
extern "C" EMSCRIPTEN_KEEPALIVE void darkzone_show_log() {
  web::EmscriptenPage page;
  web::showLog(page);
}

// Called by the page when the player shares game `number` of the captain's
// log: the code and result line go back through shareOffered. Like the
// listing, it never waits.
extern "C" EMSCRIPTEN_KEEPALIVE void darkzone_share(int number) {
  web::EmscriptenPage page;
  web::shareGame(page, number);
}
