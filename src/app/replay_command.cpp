// Choosing the logged game --replay plays back, and what is said around it.
#include "app/replay_command.h"

#include "app/log_file.h"
#include "app/printable.h"
#include "galaxy/galaxy.h"

namespace app {

Result<GameToReplay> findGameToReplay(const std::string& dir, int number, const std::string& release,
                                      engine::DocumentSource& docs) {
  const std::string which = "darkzone: cannot replay game " + std::to_string(number) + ": ";
  const std::string path = logPath(dir);
  Result<LogContents> log = readLog(path);
  if (!log) return fail("darkzone: " + log.error());
  const std::vector<const LogRecord*> records = log->records();
  if (records.empty()) return fail(which + "no game is in the captain's log yet (" + printable(path) + ")");
  if (static_cast<std::size_t>(number) > records.size())
    return fail(which + "the log holds " +
                (records.size() == 1 ? std::string("1 game") : std::to_string(records.size()) + " games") +
                "; see --log");
  const LogRecord& record = *records[records.size() - static_cast<std::size_t>(number)];
  if (!record.hasReplay())
    return fail(which + "its keys were not kept (see darkzone(6))");

  GameToReplay out{record, {}};
  const std::string game = "darkzone: game " + std::to_string(number);
  if (record.release != release)
    out.notices.push_back(game + " is from release " + record.release + ", not " + release +
                          ": its replay may differ");
  if (!record.document.empty() && common::toHex(engine::instructionsDigest(docs)) != record.document)
    out.notices.push_back(game + " read another DARKZONE.DOC: its pages may read differently");
  return out;
}

std::string replayEndNotice(int number, bool stopped, bool asRecorded) {
  if (stopped || asRecorded) return "";
  return "darkzone: the replay of game " + std::to_string(number) + " did not end as the game did";
}

}  // namespace app
