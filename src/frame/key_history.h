// The keys typed since the game's title, kept for replays: the save of an
// unfinished game carries them and the captain's log keeps them with every
// finished game. Keys are kept as typed (F1-F10 and Backspace included), one
// byte each; a secret line keeps only a placeholder for each character, so
// the password never reaches the history in any form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key.h"

namespace console {

class KeyHistory {
 public:
  // A game that types more than this keeps no history at all.
  static constexpr std::size_t kMostBytes = 256 * 1024;

  // The byte of each kind of key. Any other byte from 0x20 up (0x7F aside)
  // is the PC character of that code.
  static constexpr std::uint8_t kSecret = 0x00;       // a character of a secret line
  static constexpr std::uint8_t kWrongSecret = 0x01;  // ... of a self-destruct entry that did not match
  static constexpr std::uint8_t kBackspace = 0x08;
  static constexpr std::uint8_t kTab = 0x09;
  static constexpr std::uint8_t kEnter = 0x0D;
  static constexpr std::uint8_t kFunction1 = 0x11;  // F1; F2-F10 follow

  // One kept key, as a replay types it back.
  struct Entry {
    enum class Kind : std::uint8_t {
      Char,         // code: the PC character
      Enter,
      Backspace,
      Function,     // code: 1-10 for F1-F10
      Secret,       // a character of the password, or of a self-destruct entry that matched it
      WrongSecret,  // a character of a self-destruct entry that did not match
    };
    Kind kind;
    std::uint8_t code;
    bool operator==(const Entry&) const = default;
  };

  // A new game's title: nothing typed yet, and the history kept.
  void restart();
  // A key read from the terminal. In a secret line a character becomes a
  // placeholder, and a function key that types a text the placeholders of
  // that text. `functionText` is what a function key types ('\r' for Enter).
  void record(const terminal::Key& key, bool secret, std::string_view functionText);
  // A secret line starts here.
  void startSecretLine();
  // The last secret line was a self-destruct entry that did not match the
  // password: its placeholders say so, which a replay needs to repeat the
  // outcome (the screens show it anyway).
  void secretLineWrong();

  // False once the game typed more than kMostBytes, or when it was resumed
  // from a save that held no keys.
  bool kept() const { return kept_; }
  const std::string& bytes() const { return bytes_; }
  // The keys one by one.
  std::vector<Entry> entries() const;

  // The history of a saved game; false (and nothing changed) when `bytes`
  // holds a byte no history can hold or is longer than kMostBytes.
  bool restore(std::string_view bytes, bool kept);

 private:
  void add(std::uint8_t byte);
  std::string bytes_;
  bool kept_ = true;
  std::size_t secretStart_ = 0;  // where the last secret line began
};

}  // namespace console
