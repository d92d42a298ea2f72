// Choosing the logged game --replay plays back, and what is said around it.
#include "replays/replay_command.h"

#include "galaxy/galaxy.h"
#include "host/printable.h"
#include "log/log_file.h"
#include "log/log_listing.h"

namespace app {

// Looks a numbered game up in the captain's log and words the lines shown before and after its
// replay. findGameToReplay relies on findLoggedReplay for the record and its refusals, then passes
// the record's release and document digest to replayNotices, which turns the differences found by
// replayDifferences into text. Nothing is kept between calls, and failures come back as finished
// lines, so callers add no prefix.
Result<LogRecord> findLoggedReplay(const std::string& dir, int number, const std::string& doing) {
  const std::string which = "darkzone: cannot " + doing + " game " + std::to_string(number) + ": ";
  const std::string path = logPath(dir);
  NumberedRecord log(static_cast<std::size_t>(number));
  if (Result<LogReading> read = readLogLines(path, log, [&] { return log.readAgain(); }); !read)
    return fail("darkzone: " + read.error());
  // Tested before the plain empty case below, which would otherwise claim that a log of nothing
  // but unreadable lines has no game yet.
  if (log.records == 0 && log.skipped > 0)
    return fail(which + printable(path) + " holds no readable game (" + plural(log.skipped, "line", "lines") +
                " skipped)");
  if (log.records == 0) return fail(which + "no game is in the captain's log yet (" + printable(path) + ")");
  // At least one game was read here, so the number is out of range: asking for game 7 of 3 reports
  // that the log holds 3 games.
  if (!log.game)
    return fail(which + "the log holds " + plural(log.records, "game", "games") + "; see --log");
  const LogRecord& record = *log.game;
  if (!record.hasReplay())
    return fail(which + "its keys were not kept (see darkzone(6))");
  return record;
}

Result<GameToReplay> findGameToReplay(const std::string& dir, int number, const std::string& release,
                                      engine::DocumentSource& docs) {
  Result<LogRecord> record = findLoggedReplay(dir, number, "replay");
  if (!record) return fail(record.error());
  return GameToReplay{*record,
                      replayNotices("game " + std::to_string(number), record->release, record->document, release, docs)};
}

ReplayDifferences replayDifferences(const std::string& playedBy, const std::string& document,
                                    const std::string& release, engine::DocumentSource& docs) {
  // An empty digest short-circuits, so a game that read no document never differs by it. Releases
  // are compared as exact text: "1.2" and "1.2.0" differ.
  return {playedBy != release, !document.empty() && common::toHex(engine::instructionsDigest(docs)) != document};
}

std::vector<std::string> replayNotices(const std::string& game, const std::string& playedBy,
                                       const std::string& document, const std::string& release,
                                       engine::DocumentSource& docs) {
  const ReplayDifferences differ = replayDifferences(playedBy, document, release, docs);
  std::vector<std::string> notices;
  if (differ.otherRelease)
    notices.push_back("darkzone: " + game + " was played with darkzone " + playedBy + ": its replay may differ");
  if (differ.otherDocument)
    notices.push_back("darkzone: " + game + " read another DARKZONE.DOC: its pages may differ");
  return notices;
}

std::string replayEndNotice(const std::string& game, bool stopped, bool asRecorded) {
  // A stopped replay has no ending to compare, so it gets no complaint even though `asRecorded` is
  // false.
  if (stopped || asRecorded) return "";
  return "darkzone: the replay of " + game + " did not end as the game did";
}

std::string replayEndNotice(int number, bool stopped, bool asRecorded) {
  return replayEndNotice("game " + std::to_string(number), stopped, asRecorded);
}

}  // namespace app
