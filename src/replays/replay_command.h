// `darkzone --replay N`: the logged game numbered N as --log numbers them
// (1 is the newest), checked before the terminal is touched, so a number
// with no game, a game whose replay was not kept or a log that cannot be
// read costs one line on stderr and nothing else; and the notices a replay
// starts with.
#pragma once
#include <string>
#include <vector>

#include "frame/game.h"
#include "host/result.h"
#include "log/captains_log.h"

namespace app {

struct GameToReplay {
  LogRecord record;
  // One line each: a game from another release than this one, or one that
  // read another DARKZONE.DOC than the one found now.
  std::vector<std::string> notices;
};

// Game `number` of the log in `dir`; `release` is this program's and `docs`
// the instructions it would show. A failure is the whole line to show.
Result<GameToReplay> findGameToReplay(const std::string& dir, int number, const std::string& release,
                                      engine::DocumentSource& docs);

// The record of game `number` of the log in `dir`, refused as findGameToReplay
// refuses it unless the log kept its replay; a failure is the whole line,
// "darkzone: cannot `doing` game N: " and why.
Result<LogRecord> findLoggedReplay(const std::string& dir, int number, const std::string& doing);

// What a replay may not show as its game showed it: the game was played by
// another release than this one, or read another DARKZONE.DOC than the one
// this program shows.
struct ReplayDifferences {
  bool otherRelease = false;
  bool otherDocument = false;
};

// How a game played by release `playedBy` with the instructions of digest
// `document` (hex; "" when it read none) differs for this `release`, which
// shows `docs`.
ReplayDifferences replayDifferences(const std::string& playedBy, const std::string& document,
                                    const std::string& release, engine::DocumentSource& docs);

// The notices a replay of `game` starts with, played by release `playedBy`
// with the instructions of digest `document` (hex; "" when it read none).
std::vector<std::string> replayNotices(const std::string& game, const std::string& playedBy,
                                       const std::string& document, const std::string& release,
                                       engine::DocumentSource& docs);

// The line shown after a replay of `game` ("game 3") that did not end as
// the game did (another release, another document), or "" when it did or
// was stopped.
std::string replayEndNotice(const std::string& game, bool stopped, bool asRecorded);
std::string replayEndNotice(int number, bool stopped, bool asRecorded);

}  // namespace app
