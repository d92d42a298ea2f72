// The command line and its texts.
#include "host/arguments.h"

#include <string_view>

#include "host/host.h"
#include "host/printable.h"

namespace app {
namespace {

// An argument quoted in the error line, its control bytes escaped, so a stray
// control sequence cannot reach the terminal.
std::string quoted(std::string_view arg) { return "'" + printable(arg) + "'"; }

Failure unknown(std::string_view arg) { return fail("darkzone: unknown argument " + quoted(arg)); }

// The empty test is needed because a search through empty text finds no offending character and
// would count it as digits.
bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A game number of a list: 1 to 9 digits, at least 1.
std::optional<int> listNumber(std::string_view text) {
  // Nine digits at most keep the sum below within a 32-bit int: the largest is 999999999, under
  // 2147483647.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Each digit shifts the earlier ones up a decimal place: "120" gives 1, then 12, then 120.
    n = n * 10 + (c - '0');
  }
  // Refuses "0" and "000"; leading zeros before another digit are accepted, so "007" is 7.
  if (n < 1) return std::nullopt;
  return n;
}

}  // namespace

// Reads the arguments from left to right and returns at the first failure. An option that takes a
// value steps k past it, so the value is not read as an option itself. A repeated option fails the
// test of its own branch and drops to the last one, which reports it as unknown. Pairs that
// exclude each other are checked after the loop, so their order on the command line does not
// matter.
Result<Arguments> parseArguments(int argc, const char* const* argv) {
  Arguments a;
  // The options met so far, by name, to refuse repeats and bad combinations.
  bool seenResume = false, seenReplay = false, seenLog = false, seenSeed = false, seenShare = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    // Empty both when nothing follows and when the following argument is itself empty; hasNext
    // tells the two apart.
    const std::string_view next = k + 1 < argc ? std::string_view(argv[k + 1]) : std::string_view();
    const bool hasNext = k + 1 < argc;
    if ((arg == "--help" || arg == "--version") && argc == 2) {
      a.action = arg == "--help" ? Arguments::Action::Help : Arguments::Action::Version;
    } else if (arg == "--help" || arg == "--version") {
      // Either of them followed by more is refused at the first extra.
      return unknown(k == 1 ? argv[2] : argv[k]);
    } else if (arg == "--plain" && !a.plain) {
      // The field doubles as the mark that the option was met, so a second --plain is refused.
      a.plain = true;
    } else if (arg == "--resume" && !seenResume) {
      seenResume = true;
      // Stands unless the next argument selects something else. In "--resume --plain" the second
      // word is left unconsumed and gets its own turn in the loop.
      a.resume = Arguments::Resume::First;
      if (hasNext && next == "list") {
        // Listing is an action and resumes nothing, so the choice made just above is undone.
        // seenResume stays set, and the checks after the loop still apply to it.
        a.action = Arguments::Action::ListUnfinished;
        a.resume = Arguments::Resume::None;
        ++k;
      } else if (hasNext && next == "prev") {
        a.resume = Arguments::Resume::Previous;
        ++k;
      } else if (hasNext && listNumber(next)) {
        a.resume = Arguments::Resume::Numbered;
        a.resumeNumber = *listNumber(next);
        ++k;
      } else if (hasNext && allDigits(next)) {
        // Digits that listNumber refuses, such as "0" or a ten-digit number, end here with a
        // message about --resume; otherwise the next turn of the loop would report them as an
        // unknown argument.
        return fail("darkzone: --resume needs the number of an unfinished game (1 is the newest)");
      }
    } else if (arg == "--replay" && !seenReplay) {
      seenReplay = true;
      if (!hasNext || next.empty()) return fail("darkzone: --replay needs a game's number in the log or a replay code");
      // One to nine digits are a game of the log; anything else is a code,
      // read when the replay starts.
      if (next.size() <= 9 && allDigits(next)) {
        // With the length and the digits already checked, this fails only for zeros, such as "0"
        // or "000".
        const std::optional<int> n = listNumber(next);
        if (!n) return fail("darkzone: --replay needs the number of a game in the log (1 is the newest)");
        a.replayNumber = *n;
      } else {
        // Also taken by a run of ten or more digits, which is too long for a game number.
        a.replayCode = next;
      }
      a.action = Arguments::Action::Replay;
      ++k;
    } else if (arg == "--share" && !seenShare) {
      seenShare = true;
      // A missing value and an unusable one both become nullopt and share one message.
      const std::optional<int> n = hasNext ? listNumber(next) : std::nullopt;
      if (!n) return fail("darkzone: --share needs the number of a game in the log (1 is the newest)");
      a.action = Arguments::Action::Share;
      a.shareNumber = *n;
      ++k;
    } else if (arg == "--log" && !seenLog) {
      seenLog = true;
      a.action = Arguments::Action::ListLog;
      // Only these two words are consumed; after anything else the view keeps its default and the
      // word is read as the next argument.
      if (hasNext && next == "all") {
        a.logView = Arguments::LogView::All;
        ++k;
      } else if (hasNext && next == "daily") {
        a.logView = Arguments::LogView::Daily;
        ++k;
      }
    } else if (arg == "--seed" && !seenSeed) {
      seenSeed = true;
      // There are two layers here: the outer Result says whether the text could be read, and the
      // optional inside it goes into a.seed as it is.
      const Result<std::optional<std::uint16_t>> s = parseSeed(hasNext ? argv[k + 1] : "");
      if (!s) return fail("darkzone: --seed must be a whole number from 0 to 65535");
      a.seed = *s;
      // With no value this moves k past argc, which the loop's k < argc test allows for.
      ++k;
    } else if (arg == "--daily" && !a.daily) {
      a.daily = true;
    } else {
      return unknown(arg);
    }
  }

  // What cannot go together.
  const char* game = seenSeed ? "--seed" : a.daily ? "--daily" : nullptr;
  // Comes before the other checks because `game` names only --seed when both are given; after this
  // line it stands for the single one used.
  if (seenSeed && a.daily) return fail("darkzone: --seed and --daily cannot be used together");
  if (game && seenResume) return fail(std::string("darkzone: ") + game + " cannot be used with --resume");
  if (game && seenReplay) return fail(std::string("darkzone: ") + game + " cannot be used with --replay");
  if (seenReplay && seenResume) return fail("darkzone: --replay cannot be used with --resume");
  // The message names the first clash in the order --resume, --replay, --log. When none of those
  // was met, `game` must be set for the condition to hold, so it is not null when it is printed.
  if (seenShare && (seenResume || seenReplay || seenLog || game))
    return fail(std::string("darkzone: --share cannot be used with ") +
                (seenResume ? "--resume" : seenReplay ? "--replay" : seenLog ? "--log" : game));
  // --share together with --log has already been refused above, so it is not tested again.
  if (seenLog && (seenResume || seenReplay || game))
    return fail(std::string("darkzone: --log cannot be used with ") +
                (seenResume ? "--resume" : seenReplay ? "--replay" : game));
  // --plain appears in none of the checks, so it goes with every option except --help and
  // --version, which must stand alone.
  return a;
}

// One literal, joined from its pieces by the compiler. Nothing ties it to parseArguments, so a
// change to an option, its values or its allowed combinations has to be made in both places.
std::string helpText() {
  return "usage: darkzone [--plain] [--seed N | --daily | --resume [prev|N]]\n"
         "       darkzone [--plain] --replay N|CODE\n"
         "       darkzone --resume list | --log [all|daily] | --share N\n"
         "       darkzone --help | --version\n"
         "\n"
         "Turn-based space-combat strategy game for an 80 x 25 colour text console.\n"
         "\n"
         "  --plain             write the game as a plain transcript, without colours\n"
         "                      or cursor movement, even on a terminal (for screen\n"
         "                      readers and session logs)\n"
         "  --seed N            start every game of the run from seed N (0 to 65535)\n"
         "  --daily             the galaxy of the day: every game of the run seeded from\n"
         "                      the date (UTC), the same for every player that day\n"
         "  --resume            continue the newest unfinished game that is not being\n"
         "                      played in another window\n"
         "  --resume prev       continue the next one after it\n"
         "  --resume N          continue game number N of --resume list\n"
         "  --resume list       list the unfinished games, newest first, and exit\n"
         "  --replay N          play game number N of the log back, every screen as it\n"
         "                      was, two typed lines a second (Space: twice as fast,\n"
         "                      q or Escape: stop); nothing is saved or logged\n"
         "  --replay CODE       play a game shared as a replay code back the same way,\n"
         "                      on any machine, with no log needed\n"
         "  --share N           print game number N's replay code on a line of its own,\n"
         "                      then a line of its result, to paste into a chat: the\n"
         "                      code plays the game back with --replay CODE anywhere\n"
         "  --log [all|daily]   the best ratings and the latest games (every game, or\n"
         "                      today's daily games) and exit\n"
         "  --help              show this text and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "A game played at a terminal is saved at every prompt, one save per game, in\n"
         "$XDG_STATE_HOME/darkzone (~/.local/state/darkzone); the latest ten unfinished\n"
         "games are kept. Each game played at a terminal that ends, however it ends,\n"
         "goes into the captain's log, $XDG_STATE_HOME/darkzone/log, with the keys that\n"
         "replay it (the password only as placeholders). A game whose keys come from a\n"
         "pipe or a file is never saved nor logged.\n"
         "A replay code holds what replays the game and nothing else: the release, the\n"
         "version, the seed, the digest of the DARKZONE.DOC it read and the keys, the\n"
         "password only as placeholders. Whoever has the code can watch the whole game.\n"
         "DARKZONE_SEED=N does what --seed N does. NO_COLOR draws without colours.\n"
         "See darkzone(6).\n";
}

}  // namespace app
