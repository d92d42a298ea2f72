// The curses backend: draws the virtual screen on a real terminal through
// ncursesw and reads keys from it. Only cells that changed since the last
// picture are drawn; the 40-column title sits in the middle of the terminal;
// a terminal too small for the game gets a notice until it is large enough.
// The terminal is always handed back as it was found.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "terminal/deadline.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace terminal {

class CursesTerminal : public Terminal {
 public:
  // Take over the terminal on inFd/outFd. Returns nullptr, leaving the
  // terminal untouched, when curses cannot drive it (TERM unset or "dumb",
  // an unknown terminal type, no cursor addressing).
  static std::unique_ptr<CursesTerminal> open(int inFd, int outFd);
  ~CursesTerminal() override;

  void present(const Screen& screen) override;
  Key readKey() override;
  bool typedAhead() override;
  std::optional<Key> readKeyWithin(int milliseconds) override;
  void close(const Screen& screen) override;
  int exitStatus() const override { return exitStatus_; }

  // The notice shown while the terminal is smaller than the game needs.
  static std::string sizeNotice(int cols, int rows);

 private:
  CursesTerminal(int inFd, int outFd);
  struct Session;

  bool fitsGame() const;
  void followResize();
  void draw(const Screen& screen);
  void drawCells(const Screen& screen, int row, int first, int last, int offset);
  int pairFor(int fg, int bg);
  void keypadOn();
  void hideCursor();
  // A key, or none by `deadline` (never, when there is none).
  std::optional<Key> waitForKey(const Deadline* deadline);
  void endSession(const Screen* last);

  int in_, out_;
  std::unique_ptr<Session> session_;
  Screen shown_;              // what the terminal shows now
  bool fullRedraw_ = true;    // the terminal's picture is unknown
  const Screen* last_ = nullptr;
  int cursorShown_ = -1;
  bool takenOver_ = false;    // curses has drawn on the terminal
  bool colors16_ = false, colors_ = false, wide_ = false;
  bool altScreen_ = false;
  bool keypadOn_ = false;
  short pairs_[16][8] = {};
  int nextPair_ = 1;
  KeyDecoder decoder_;
  std::vector<Key> queued_;   // keys decoded but not yet handed out
  std::size_t queuedNext_ = 0;
  bool inputEnded_ = false;   // seen by a wait with a deadline, which waits it out
  int exitStatus_ = 0;
  bool ended_ = false;
};

}  // namespace terminal
