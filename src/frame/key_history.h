// The keys typed since the game's title, kept for replays: the save of an
// unfinished game carries them and the captain's log keeps them with every
// finished game. Keys are kept as typed (F1-F10 and Backspace included), one
// byte each; a secret line keeps only a placeholder for each character, so
// the password never reaches the history in any form. Once a secret line has
// been read, its kept characters are made into ones that read the same way
// (refused, empty, or the password or not), so a replay that types them back
// gets every outcome the game got.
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

    static Entry ch(std::uint8_t c) { return {Kind::Char, c}; }
    static Entry secret() { return {Kind::Secret, 0}; }
    static Entry wrongSecret() { return {Kind::WrongSecret, 0}; }
  };

  // The longest line the console takes: a replay's line is cut where the
  // game's was.
  static constexpr std::size_t kLongestLine = 255;

  // A new game's title: nothing typed yet, and the history kept.
  void restart();
  // A key read from the terminal. In a secret line a character becomes a
  // placeholder, and a function key that types a text the placeholders of
  // that text. `functionText` is what a function key types ('\r' for Enter).
  void record(const terminal::Key& key, bool secret, std::string_view functionText);
  // A secret line starts here.
  void startSecretLine();
  // The secret line just ended was refused (a comma, or text after a closing
  // quote): its characters are kept as commas, which a replay's line is
  // refused for in the same way.
  void secretLineRefused();
  // The secret line just ended was taken, as an empty text or not: of the
  // characters left in the line the first stays a placeholder (unless the
  // text was empty) and the others become blanks, which reading the line
  // drops. Typed back, the password and every entry that matched it read as
  // the same placeholder (or all as nothing), and an entry that did not
  // match as something else.
  void secretLineTaken(bool empty);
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
