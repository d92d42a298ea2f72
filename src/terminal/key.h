// One key as the console sees it, whatever backend delivered it: a PC character,
// Enter, Backspace, a function key, or the news that the keyboard is gone.
#pragma once
#include <cstdint>

namespace terminal {

struct Key {
  enum class Kind : std::uint8_t {
    Char,       // code holds a PC character code (Tab is code 9)
    Enter,
    Backspace,
    Function,   // code holds 1-10 for F1-F10
    Ignored,    // any other key (cursor keys, mouse reports, ...)
    Closed,     // end of input, or a signal asked the game to stop
  };
  Kind kind = Kind::Ignored;
  std::uint8_t code = 0;

  static Key ch(std::uint8_t c) { return {Kind::Char, c}; }
  static Key enter() { return {Kind::Enter, 0}; }
  static Key backspace() { return {Kind::Backspace, 0}; }
  static Key function(int n) { return {Kind::Function, static_cast<std::uint8_t>(n)}; }
  static Key ignored() { return {Kind::Ignored, 0}; }
  static Key closed() { return {Kind::Closed, 0}; }
  bool operator==(const Key&) const = default;
};

}  // namespace terminal
