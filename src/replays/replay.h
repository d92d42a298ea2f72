// Playing a logged or shared game back: the recorded keys typed into a new
// game of the same seed, every screen as it was, at a pace a viewer can
// follow (about two typed lines a second; Space doubles it, q or Escape
// stops). The characters of secret lines are typed as placeholders, none of
// them a letter that Caps Lock could change: '#' where the password or an
// entry that matched it stood, '%' for an entry that did not, so the stars
// and every outcome repeat. Nothing is saved or logged.
#pragma once
#include <functional>
#include <string>

#include "frame/game.h"
#include "log/captains_log.h"
#include "replays/share_code.h"
#include "terminal/terminal.h"

namespace app {

// How long a typed line takes at the start, in milliseconds: the wait
// before its first key and the wait before its Enter.
inline constexpr int kLineStartWait = 300;
inline constexpr int kLineEndWait = 200;

struct ReplayOutcome {
  bool stopped = false;     // the viewer stopped it, or a signal did
  bool asRecorded = false;  // it ended as the game did, with the same keys
  int exitStatus = 0;       // for the program: 0, 1 when the transcript could not be written, or 128 + the signal
  std::string outputFailure;  // why the transcript could not be written, or ""
};

// Told when a replay ends before its game does (the viewer stopped it, a
// stop signal came, or its keys ran out, `stopped` unless they ran out), as
// the game is about to learn that its keyboard is gone. A program that
// cannot unwind the game from there (the browser's, built without
// exceptions) does not return from it.
using ReplayCutShort = std::function<void(bool stopped)>;

// Plays `record` back on `term` (the record must have a replay), from the
// title to the screen the game ended on, and hands the terminal back. With
// `paced`, keys go at the viewer's pace and the viewer's keys are listened
// to; without, they go at once (a transcript written to a file or a pipe).
ReplayOutcome playBack(const LogRecord& record, terminal::Terminal& term, engine::DocumentSource& docs,
                       bool paced);
// The same for a game shared as a code: it ends as the game did when it
// ends in the same version and the same way, just as its last key is typed.
ReplayOutcome playBack(const SharedGame& game, terminal::Terminal& term, engine::DocumentSource& docs,
                       bool paced, const ReplayCutShort& cutShort = {});

}  // namespace app
