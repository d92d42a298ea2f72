// The scripted backend: tests and benchmarks queue keys, the game reads them,
// and the virtual screen is read back through the console. Queued keys count
// as typed ahead, up to a pause, where the game waits as for a player who
// has stopped typing. When the queue runs dry the keyboard counts as gone,
// which ends the game cleanly.
#pragma once
#include <cstddef>
#include <deque>
#include <string_view>

#include "terminal/terminal.h"

namespace terminal {

class ScriptedTerminal : public Terminal {
 public:
  // Queue typed text: '\n' and '\r' are Enter, '\b' is Backspace, every other
  // byte is the PC character of that code.
  void type(std::string_view text);
  // Queue one line of text followed by Enter.
  void line(std::string_view text);
  void push(Key key) { keys_.push_back(key); }
  // The keys queued from now on are typed only once the game waits for them.
  void pause() { pauses_.push_back(taken_ + keys_.size()); }

  void present(const Screen& screen) override { last_ = &screen; ++presents_; }
  Key readKey() override;
  bool typedAhead() override { return !keys_.empty() && (pauses_.empty() || pauses_.front() != taken_); }
  // The next queued key at once, or none.
  std::optional<Key> readKeyWithin(int milliseconds) override;

  bool empty() const { return keys_.empty(); }
  std::size_t pending() const { return keys_.size(); }
  const Screen* lastPresented() const { return last_; }
  long presents() const { return presents_; }

 private:
  std::deque<Key> keys_;
  std::size_t taken_ = 0;           // keys read so far
  std::deque<std::size_t> pauses_;  // the keys (counted from the first) typed after a pause
  const Screen* last_ = nullptr;
  long presents_ = 0;
};

}  // namespace terminal
