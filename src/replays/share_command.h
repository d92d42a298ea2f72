// The commands of sharing a game. `darkzone --share N`: the replay code of
// game N of the captain's log (numbered as --log numbers them) on a line of
// its own, then its result line, whatever standard output is; a game the
// log kept no replay of, or a log that cannot be read, is one line on
// standard error and exit status 2. And what `darkzone --replay CODE` plays:
// the code read back and checked before the terminal is touched, with no
// log or state folder involved, and the notices its replay starts with.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "frame/game.h"
#include "host/result.h"
#include "replays/share_code.h"

namespace app {

// The exit status.
int runShareCommand(int number);

// How the notices and the last line of a code's replay name its game.
inline constexpr const char* kSharedGameName = "the shared game";

struct CodeToReplay {
  SharedGame game;
  // A game from another release than this one, or one that read another
  // DARKZONE.DOC than the one found now: as for a logged game.
  std::vector<std::string> notices;
};

// The game of `code`; `release` is this program's and `docs` the
// instructions it would show. A failure is the whole line to show.
Result<CodeToReplay> findCodeToReplay(std::string_view code, const std::string& release,
                                      engine::DocumentSource& docs);

}  // namespace app
