// The page's replay of a shared game.
#include "web/page_replay.h"

#include "replays/replay.h"
#include "replays/replay_command.h"
#include "replays/share_code.h"
#include "web/browser_terminal.h"

namespace web {

void replayInPage(Page& page, std::string_view code, engine::DocumentSource& docs, const std::string& release) {
  const app::Result<app::SharedGame> game = app::decodeShareCode(code);
  if (!game) {
    page.replayRefused(game.error());
    return;
  }
  const app::ReplayDifferences differ = app::replayDifferences(game->release, game->document, release, docs);
  page.replayStarts(differ.otherRelease ? game->release : "", differ.otherDocument);
  BrowserTerminal term(page);
  // Stopped, or its keys ran out before the game's end: that is the end of
  // it, and the page's program stays where it is.
  bool cutShort = false;
  const app::ReplayOutcome played = app::playBack(*game, term, docs, true, [&](bool stopped) {
    cutShort = true;
    page.replayEnded(stopped, false);
    page.halt();
  });
  if (!cutShort) page.replayEnded(played.stopped, played.asRecorded);
}

}  // namespace web
