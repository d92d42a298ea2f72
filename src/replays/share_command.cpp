// --share N, and the code --replay CODE plays.
#include "replays/share_command.h"

#include "host/files.h"
#include "log/log_file.h"
#include "replays/replay_command.h"

namespace app {

// Each stage that fails prints one note and ends with status 2. The code and its result line go
// out in a single print once both exist, so neither appears alone.
int runShareCommand(int number) {
  const Result<std::string> dir = saveDirectory();
  if (!dir) {
    printNote("darkzone: cannot share: " + dir.error());
    return 2;
  }
  const Result<LogRecord> record = findLoggedReplay(*dir, number, "share");
  if (!record) {
    // Shown as it comes, with no prefix added: findLoggedReplay is told the command's word,
    // "share".
    printNote(record.error());
    return 2;
  }
  const Result<std::string> code = shareCodeOf(*record);
  if (!code) {
    printNote("darkzone: cannot share game " + std::to_string(number) + ": " + code.error());
    return 2;
  }
  return printListing(*code + "\n" + resultLine(*record) + "\n", "the code");
}

Result<CodeToReplay> findCodeToReplay(std::string_view code, const std::string& release,
                                      engine::DocumentSource& docs) {
  Result<SharedGame> game = decodeShareCode(code);
  if (!game) return fail("darkzone: cannot replay the code: " + game.error());
  // The notices read the game's release and document, so they must be built before the next line
  // moves the game away.
  std::vector<std::string> notices = replayNotices(kSharedGameName, game->release, game->document, release, docs);
  return CodeToReplay{std::move(*game), std::move(notices)};
}

}  // namespace app
