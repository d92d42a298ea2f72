// The small interface the console draws through and reads keys from. Backends:
// curses for real terminals, plain for pipes and dumb terminals, scripted for
// tests (and later the browser). A backend only presents the virtual screen and
// delivers keys; it knows nothing of the game.
#pragma once
#include <optional>
#include <string>

#include "terminal/key.h"
#include "terminal/screen.h"

namespace terminal {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Bring the real display up to date with the virtual screen. Called before
  // every key read and at exit.
  virtual void present(const Screen& screen) = 0;

  // What the console just did to the virtual screen. Backends that keep a
  // transcript of it (terminal::Transcript) pass it on; the others draw the
  // screen as it stands at present() and ignore this.
  virtual void changed(const Screen& screen, ScreenChange change) { (void)screen; (void)change; }

  // Block until a key arrives. Never spins: returns Kind::Closed when input
  // has ended or a signal asked the game to stop.
  virtual Key readKey() = 0;

  // True when a key typed ahead is already waiting, so that the next
  // readKey() need not wait for the player. A backend that cannot tell says
  // false.
  virtual bool typedAhead() { return false; }

  // Wait at most `milliseconds` for a key; nullopt when none came in time.
  // For a game that is shown rather than played (a replay), which listens
  // for the viewer's keys between its steps: input that has ended is waited
  // out like a quiet keyboard, and Kind::Closed means that a signal asked
  // the program to stop. A lone Escape counts as a key once the wait is
  // over. A backend that cannot wait answers at once.
  virtual std::optional<Key> readKeyWithin(int milliseconds) {
    (void)milliseconds;
    return std::nullopt;
  }

  // The screen was restored from a saved game: show it as it stands (the
  // curses backend redraws it at the next present anyway).
  virtual void restored(const Screen& screen) { (void)screen; }

  // The game is over: bring the display up to date one last time and hand
  // the terminal back as it was found.
  virtual void close(const Screen& screen) { present(screen); }

  // Exit status the program should end with after Kind::Closed (0 for end of
  // input, 128 + signal after a signal, 1 when the output could not be
  // written).
  virtual int exitStatus() const { return 0; }

  // Why the screen's output could not be written (a full disk, a closed
  // descriptor), for one line at exit; "" when it was written, or when its
  // reader went away (a pipe into `head`), which ends the game quietly.
  virtual std::string outputFailure() const { return ""; }
};

}  // namespace terminal
