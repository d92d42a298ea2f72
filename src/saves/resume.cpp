// Choosing, checking and listing the games --resume continues.
#include "saves/resume.h"

#include "frame/console.h"
#include "host/files.h"
#include "host/printable.h"
#include "saves/save_game.h"

namespace app {
namespace {

Result<std::string> readSave(const std::string& path) { return readFile(path, UnfinishedGames::kLargestSave); }

// Callers pass the path and the reason raw; both are made printable here.
Failure cannotResume(const std::string& path, const std::string& why) {
  return fail("darkzone: cannot resume " + printable(path) + ": " + printable(why));
}

}  // namespace

// The save is decoded whole before the game is touched, so bytes that fail to decode leave `g` as
// it was.
Status restoreGame(const std::string& bytes, engine::Game& g) {
  Result<SaveContents> contents = decodeSave(bytes);
  if (!contents) return fail(contents.error());
  restoreSave(*contents, g);
  return {};
}

Result<SaveSummary> checkSave(const std::string& bytes) {
  // Only checked here: the real game is restored once the terminal is ready.
  Result<SaveContents> contents = decodeSave(bytes);
  if (!contents) return fail(contents.error());
  return SaveSummary{contents->state.stardate, contents->state.zargothsLeft};
}

// The chosen game is claimed before its save is read, and the claim is returned with the bytes, so
// the hold covers the check and lasts into play.
Result<GameToResume> findGameToResume(const UnfinishedGames& games, Arguments::Resume which, int number) {
  games.tidy();
  const std::vector<UnfinishedGame> all = games.withoutLogged(games.list(), true);
  const std::string where = " in " + printable(games.dir());
  if (all.empty()) return fail("darkzone: cannot resume: there is no unfinished game" + where);
  const UnfinishedGame* chosen = nullptr;
  std::optional<GameLock> held;
  if (which == Arguments::Resume::Numbered) {
    // Numbers start at 1: with three games, 3 picks all[2] and 4 is refused.
    if (number > static_cast<int>(all.size()))
      return fail("darkzone: cannot resume game " + std::to_string(number) + ": there " +
                  (all.size() == 1 ? "is 1 unfinished game" : "are " + std::to_string(all.size()) + " unfinished games") +
                  where);
    chosen = &all[static_cast<std::size_t>(number - 1)];
    Result<GameLock> claimed = games.claim(*chosen);
    if (!claimed) return cannotResume(chosen->path, claimed.error());
    held = std::move(*claimed);
  } else {
    // The first (or second) one no other program is playing.
    int wanted = which == Arguments::Resume::Previous ? 2 : 1;
    // With A played elsewhere and B and C free, Previous skips A, claims B (wanted falls to 1),
    // then takes C (0). B's claim is not kept: it ends with its pass of the loop.
    for (const UnfinishedGame& g : all) {
      if (g.playedElsewhere) continue;
      Result<GameLock> claimed = games.claim(g);
      // A failed claim ends the search with that game's error; the next game is not tried.
      if (!claimed) return cannotResume(g.path, claimed.error());
      if (--wanted == 0) {
        chosen = &g;
        held = std::move(*claimed);
        break;
      }
    }
    // For First, nothing chosen means every game was marked as played elsewhere, so the message
    // names the front one.
    if (!chosen && all.front().playedElsewhere && which == Arguments::Resume::First)
      return cannotResume(all.front().path, "it is being played elsewhere");
    if (!chosen)
      return fail(std::string("darkzone: cannot resume: no ") + (which == Arguments::Resume::Previous ? "second " : "") +
                  "unfinished game" + where + " is free to play");
  }
  Result<std::string> bytes = readSave(chosen->path);
  if (!bytes) return cannotResume(chosen->path, bytes.error());
  // Checked now so that a bad save is refused before play; the same bytes are handed back, so the
  // file need not be read again.
  if (Result<SaveSummary> checked = checkSave(*bytes); !checked)
    return cannotResume(chosen->path, checked.error() + (all.size() > 1 ? "; see --resume list" : ""));
  return GameToResume{std::move(*held), chosen->path, std::move(*bytes)};
}

std::string unfinishedGamesList(const UnfinishedGames& games) {
  const std::vector<UnfinishedGame> all = games.withoutLogged(games.list(), false);
  if (all.empty()) return "There are no unfinished games in " + printable(games.dir()) + ".\n";
  std::string out = "Unfinished games in " + printable(games.dir()) + ", newest first:\n";
  int n = 0;
  for (const UnfinishedGame& g : all) {
    std::string line = std::to_string(++n);
    // Pads the number to three columns: 7 gets two spaces, 12 gets one. The size test keeps the
    // unsigned subtraction from wrapping for numbers of four digits.
    line.insert(0, line.size() < 3 ? 3 - line.size() : 0, ' ');
    line += "  " + savedWhen(g.savedAt) + "  ";
    Result<std::string> bytes = readSave(g.path);
    // A save that cannot be read or decoded still takes a numbered line, with the reason in place
    // of the summary, so the games after it keep their numbers.
    Result<SaveSummary> summary = bytes ? checkSave(*bytes) : fail(bytes.error());
    if (summary) {
      line += "stardate " + console::formatNumberTrimmed(summary->stardate) + ", " +
              console::formatNumberTrimmed(summary->enemiesLeft) + " ZARGOTHS left";
    } else {
      line += "cannot be resumed: " + printable(summary.error());
    }
    if (g.playedElsewhere) line += "  (played elsewhere)";
    out += line + "\n";
  }
  return out + "darkzone --resume N continues number N.\n";
}

}  // namespace app
