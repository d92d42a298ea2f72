// The plain backend: a readable transcript of the virtual screen, without
// escape sequences, for pipes, files, terminals without cursor addressing and
// screen readers (--plain). Each row is written once in its final form, as
// terminal::Transcript decides; keys are stdin bytes.
#pragma once
#include <string>

#include "terminal/deadline.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"
#include "terminal/transcript.h"

namespace terminal {

class PlainTerminal : public Terminal {
 public:
  PlainTerminal(int inFd, int outFd);
  ~PlainTerminal() override;

  void present(const Screen& screen) override;
  void changed(const Screen& screen, ScreenChange change) override { transcript_.note(screen, change); }
  Key readKey() override;
  bool typedAhead() override;
  std::optional<Key> readKeyWithin(int milliseconds) override;
  void close(const Screen& screen) override;
  void restored(const Screen& screen) override;
  int exitStatus() const override { return exitStatus_ != 0 ? exitStatus_ : outputFailure_.empty() ? 0 : 1; }
  std::string outputFailure() const override { return outputFailure_; }

 private:
  void writeOut();
  // A key, or none by `deadline` (never, when there is none).
  std::optional<Key> waitForKey(const Deadline* deadline);
  void restoreInput();
  void hungUp();

  int in_, out_;
  bool outIsTerminal_;  // known at the start: a terminal that has hung up no longer says it is one
  Transcript transcript_;
  bool termiosSaved_ = false;
  struct Saved;
  Saved* saved_ = nullptr;
  KeyDecoder decoder_;
  bool outputLost_ = false;  // the transcript can no longer be written: the game ends at the next read
  std::string outputFailure_;  // why, when it is not that its reader has gone
  bool watchOutput_ = true;
  bool inputEnded_ = false;  // seen by a wait with a deadline, which waits it out
  int exitStatus_ = 0;
  bool closed_ = false;
};

}  // namespace terminal
