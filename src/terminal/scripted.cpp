// Key queue of the scripted backend.
#include "terminal/scripted.h"

namespace terminal {

void ScriptedTerminal::type(std::string_view text) {
  for (char c : text) {
    // CR and LF each queue an Enter, so "\r\n" gives two here, unlike in KeyDecoder.
    if (c == '\n' || c == '\r') keys_.push_back(Key::enter());
    else if (c == '\b') keys_.push_back(Key::backspace());
    else keys_.push_back(Key::ch(static_cast<std::uint8_t>(c)));
  }
}

void ScriptedTerminal::line(std::string_view text) {
  type(text);
  keys_.push_back(Key::enter());
}

Key ScriptedTerminal::readKey() {
  while (!pauses_.empty() && pauses_.front() <= taken_) pauses_.pop_front();  // waited for
  if (keys_.empty()) return Key::closed();
  Key k = keys_.front();
  keys_.pop_front();
  // Grows as the queue shrinks, so the positions stored by pause() stay valid.
  ++taken_;
  return k;
}

std::optional<Key> ScriptedTerminal::readKeyWithin(int) {
  // A dry queue means no key here, not Closed as in readKey().
  if (keys_.empty()) return std::nullopt;
  return readKey();
}

}  // namespace terminal
