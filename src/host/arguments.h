// The command line. No argument starts a new game. --help and --version
// answer and exit; --log and --resume list print a list and exit, --share
// prints a logged game's replay code; --resume continues an unfinished game,
// --replay plays a logged or shared game back; --seed
// and --daily choose the galaxies of a new game; --plain writes the plain
// transcript even on a terminal. Parsed before the terminal is touched: a
// list that makes no sense is refused with one line saying why, which the
// program prints above the short usage line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/result.h"

namespace app {

struct Arguments {
  enum class Action {
    Play,            // a new game, or a resumed one (see `resume`)
    Help,
    Version,
    ListLog,         // --log [all | daily]
    ListUnfinished,  // --resume list
    Replay,          // --replay N or --replay CODE
    Share,           // --share N
  } action = Action::Play;

  bool plain = false;  // --plain: the plain transcript on a terminal too

  // Which unfinished game --resume continues: the newest one not being
  // played elsewhere, the one after it ("prev"), or the one numbered N in
  // the list.
  enum class Resume { None, First, Previous, Numbered } resume = Resume::None;
  int resumeNumber = 0;

  std::optional<std::uint16_t> seed;  // --seed N: wins over DARKZONE_SEED
  bool daily = false;                 // --daily: the galaxy of the day

  // --log: the ten best ratings and the latest games, every game, or
  // today's daily games.
  enum class LogView { Standard, All, Daily } logView = LogView::Standard;

  int replayNumber = 0;    // --replay N (1 is the newest game of the log)
  std::string replayCode;  // --replay CODE: a shared game (replayNumber is then 0)
  int shareNumber = 0;     // --share N, numbered as for --replay N
};

Result<Arguments> parseArguments(int argc, const char* const* argv);

// The --help text, ending in a line break.
std::string helpText();

// The short usage line printed under the reason of a usage error.
inline constexpr const char* kUsage = "usage: darkzone [OPTION]... (darkzone --help lists them)";

}  // namespace app
