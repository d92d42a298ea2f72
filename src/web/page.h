// What the game asks of the web page it runs in: draw the cells, wait for the
// next key, read new lines of output aloud, keep the game's save and the
// captain's log in the browser's storage, show the log and share its games,
// play a shared game back, and say when the game is over or cannot start. The browser build reaches the real page
// through emscripten (emscripten_page.cpp); native tests stand in a page of
// their own.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/log_listing.h"

namespace web {

// What the page's list of unfinished games shows of a save.
struct SaveSummary {
  std::string stardate;  // in the game's number format, without its blanks
  int enemiesLeft = 0;
};

class Page {
 public:
  virtual ~Page() = default;

  // Draw kRows x kCols cells packed by packCell, row after row, and the
  // cursor at its 1-based page position.
  virtual void present(const std::uint32_t* cells, int cursorRow, int cursorCol, bool cursorVisible) = 0;

  // Wait for the page's next key and return its name as the browser names
  // it (KeyboardEvent.key: "a", "Enter", "F7", ...). The page stays live
  // while the game waits.
  virtual std::string nextKey() = 0;

  // Wait at most `milliseconds` for the page's next key, for a game that is
  // shown rather than played (a replay, which listens for the viewer's
  // Faster and Stop between its steps): the key's name, or nullopt when none
  // came in time.
  virtual std::optional<std::string> nextKeyWithin(int milliseconds) = 0;

  // New lines of output, oldest first, for the page's live region, which a
  // screen reader reads out.
  virtual void announce(const std::vector<std::string>& lines) = 0;

  // The save of the game this tab continues, or "" for a new game. The page
  // picks it (the tab's own game after a reload, else the latest unfinished
  // game no other tab plays) and hands over none written in a save format
  // newer than `newestFormat`, the newest this build reads.
  virtual std::string savedGame(std::uint32_t newestFormat) = 0;

  // Keep `save`, the game as it stands at its command prompt, in place of the
  // game's earlier save; `summary` is what the list of unfinished games
  // shows of it.
  virtual void store(const std::string& save, const SaveSummary& summary) = 0;

  // The save savedGame handed over cannot be read (`why`, a short reason):
  // the page drops it, says so, and a new game starts.
  virtual void refused(const std::string& why) = 0;

  // The game has ended: its save can no longer be continued. A game played
  // after it (play again) is a new game with a save of its own.
  virtual void gameEnded() = 0;

  // The id of the game this tab plays, the name its save is kept under:
  // the captain's log notes it, so a save whose game is in the log is never
  // continued.
  virtual std::string gameId() = 0;

  // The captain's log as the browser keeps it, the terminal game's lines
  // (log_lines.h); "" when there is none yet.
  virtual std::string storedLog() = 0;

  // Keep `text` as the captain's log in place of what storedLog gave; false
  // when the browser refuses (its storage full or switched off).
  virtual bool keepLog(const std::string& text) = 0;

  // A finished game could not be added to the captain's log: the page says
  // so; play goes on.
  virtual void logNotKept() = 0;

  // Show `listing` in the page's captain's log; `skipped` lines of the log
  // could not be read (damaged, or from another release); the games numbered
  // in `shareable` have a replay, so the page offers to share them.
  virtual void showLog(const app::Listing& listing, std::size_t skipped,
                       const std::vector<std::size_t>& shareable) = 0;

  // A game of the captain's log to share: its replay code and the result
  // line that goes beside it, as darkzone --share prints them.
  virtual void shareOffered(const std::string& code, const std::string& resultLine) = 0;
  // The game asked for cannot be shared: `why`, in a few words.
  virtual void shareRefused(const std::string& why) = 0;

  // A shared game is about to be played back from the code of the page's
  // address. `otherRelease` names the release that played it when that was
  // not this one ("" otherwise); `otherDocument`: it read another
  // DARKZONE.DOC than the one built in. Either way its replay may differ.
  virtual void replayStarts(const std::string& otherRelease, bool otherDocument) = 0;

  // The replay is over: the viewer stopped it, or it ran to its end,
  // `asRecorded` when it ended as the game did.
  virtual void replayEnded(bool stopped, bool asRecorded) = 0;

  // The code of the page's address cannot be played back: `why` is the
  // reason in a few words ("it is damaged or cut short").
  virtual void replayRefused(const std::string& why) = 0;

  // The program stops here for good: a replay cut short leaves a game that
  // cannot be unwound in the browser, whose build has no exceptions, and
  // nothing of it is needed any more. The page's program never returns; a
  // page of the tests' own returns at once.
  virtual void halt() = 0;

  // The program is over: the page takes no more keys.
  virtual void closed() = 0;

  // The game cannot start; `message` is one sentence for the player.
  virtual void failed(const std::string& message) = 0;
};

}  // namespace web
