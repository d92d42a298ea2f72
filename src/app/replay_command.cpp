// Choosing the logged game --replay plays back, and what is said around it.
#include "app/replay_command.h"

#include "app/log_file.h"
#include "app/printable.h"
#include "galaxy/galaxy.h"

namespace app {

Result<LogRecord> findLoggedReplay(const std::string& dir, int number, const std::string& doing) {
  const std::string which = "darkzone: cannot " + doing + " game " + std::to_string(number) + ": ";
  const std::string path = logPath(dir);
  // A missing file is not a failure here: it reads as an empty log and gets the "no game" message
  // below.
  Result<LogContents> log = readLog(path);
  if (!log) return fail("darkzone: " + log.error());
  const std::vector<const LogRecord*> records = log->records();
  if (records.empty()) return fail(which + "no game is in the captain's log yet (" + printable(path) + ")");
  if (static_cast<std::size_t>(number) > records.size())
    return fail(which + "the log holds " +
                (records.size() == 1 ? std::string("1 game") : std::to_string(records.size()) + " games") +
                "; see --log");
  // Number 1 is the last record: of 5, number 2 picks index 3. The number must be 1 or more, since
  // 0 would pass the size test above and index past the end.
  const LogRecord& record = *records[records.size() - static_cast<std::size_t>(number)];
  if (!record.hasReplay())
    return fail(which + "its keys were not kept (see darkzone(6))");
  // The record is copied out, because records only points into log, which ends with this function.
  return record;
}

Result<GameToReplay> findGameToReplay(const std::string& dir, int number, const std::string& release,
                                      engine::DocumentSource& docs) {
  // The failure already carries its "darkzone: " prefix and the game's number, so it is passed on
  // unchanged.
  Result<LogRecord> record = findLoggedReplay(dir, number, "replay");
  if (!record) return fail(record.error());
  return GameToReplay{*record,
                      replayNotices("game " + std::to_string(number), record->release, record->document, release, docs)};
}

std::vector<std::string> replayNotices(const std::string& game, const std::string& playedBy,
                                       const std::string& document, const std::string& release,
                                       engine::DocumentSource& docs) {
  std::vector<std::string> notices;
  if (playedBy != release)
    notices.push_back("darkzone: " + game + " was played with darkzone " + playedBy + ": its replay may differ");
  // A game with no digest recorded has nothing to compare, so the document is not read for it.
  if (!document.empty() && common::toHex(engine::instructionsDigest(docs)) != document)
    notices.push_back("darkzone: " + game + " read another DARKZONE.DOC: its pages may differ");
  return notices;
}

std::string replayEndNotice(const std::string& game, bool stopped, bool asRecorded) {
  // A replay that was stopped never reached its ending, so a difference there means nothing and an
  // empty text is returned.
  if (stopped || asRecorded) return "";
  return "darkzone: the replay of " + game + " did not end as the game did";
}

std::string replayEndNotice(int number, bool stopped, bool asRecorded) {
  return replayEndNotice("game " + std::to_string(number), stopped, asRecorded);
}

}  // namespace app
