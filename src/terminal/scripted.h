// The scripted backend: tests and benchmarks queue keys, the game reads them,
// and the virtual screen is read back through the console. When the queue runs
// dry the keyboard counts as gone, which ends the game cleanly.
#pragma once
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

  void present(const Screen& screen) override { last_ = &screen; ++presents_; }
  Key readKey() override;
  // The next queued key at once, or none.
  std::optional<Key> readKeyWithin(int milliseconds) override;

  bool empty() const { return keys_.empty(); }
  std::size_t pending() const { return keys_.size(); }
  const Screen* lastPresented() const { return last_; }
  long presents() const { return presents_; }

 private:
  std::deque<Key> keys_;
  const Screen* last_ = nullptr;
  long presents_ = 0;
};

}  // namespace terminal
