// The game's only view of the screen and keyboard: a teletype-style writer over
// the 80 x 25 virtual screen (the game's number format, print zones, line
// fitting, scrolling of rows 1-24), cursor placement and colours, and line
// input with "? ", echo, Backspace and "?Redo from start". It knows nothing
// about terminals; a terminal::Terminal presents the screen and delivers keys.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/key_history.h"
#include "terminal/screen.h"
#include "terminal/terminal.h"

namespace console {

// What follows a printed item: nothing, a line break, or the next print zone.
enum class End { None, Line, Zone };

// Thrown by the input operations when the keyboard is gone (end of input or a
// signal). The engine's run loop catches it and ends the game cleanly.
struct InputClosed {};

// The game's number format: sign position, up to 7 significant digits,
// plain or exponent notation, one trailing blank.
std::string formatNumber(float x);
// The same without the blank of a positive sign and the trailing blank, as a
// number reads inside a sentence or a table ("2413", "-0.5").
std::string formatNumberTrimmed(float x);
// The same, always from printf's exact decimal expansion (slow; for tests).
std::string formatNumberReference(float x);
// A fixed-width field ("###" or "#"): the value rounded, right-aligned, or in
// full behind "%" when it does not fit.
std::string formatUsing(std::string_view field, float x);

// Result of reading a typed line as a number.
struct NumberReading {
  enum class Status { Ok, Rejected, Overflow } status = Status::Rejected;
  float value = 0.0f;
};
NumberReading parseNumber(std::string_view line);
// A typed line read as a text: nullopt when the line is rejected.
std::optional<std::string> parseText(std::string_view line);

inline constexpr int kMaxLine = 255;

// Told each time the console is about to wait for a key that the player has
// not typed yet, before the screen is brought up to date: the one moment for
// slow work (the autosave) that keys typed ahead should not each pay for.
class WaitListener {
 public:
  virtual ~WaitListener() = default;
  virtual void beforeWait() = 0;
};

class Console {
 public:
  explicit Console(terminal::Terminal& term);

  // Output.
  void printText(std::string_view s, End end = End::Line);
  void printNumber(float x, End end = End::None);
  void printUsing(std::string_view field, float x);
  void newLine();
  // Print the items one after another (texts as they stand, numbers in the
  // number format), then end the line.
  template <typename... Items>
  void line(const Items&... items) {
    (item(items), ...);
    newLine();
  }
  // The same without ending the line.
  template <typename... Items>
  void put(const Items&... items) {
    (item(items), ...);
  }

  // Screen operations. `cursor` 0 hides the cursor, 1 shows it. The two the
  // game uses most are written here, so that they cost no call.
  void locate(int row, int col, int cursor = -1) {
    screen_.cursorRow = row < 1 ? 1 : (row > terminal::kRows ? terminal::kRows : row);
    screen_.cursorCol = col < 1 ? 1 : (col > screen_.width ? screen_.width : col);
    if (cursor == 0) screen_.cursorVisible = false;
    if (cursor == 1) screen_.cursorVisible = true;
  }
  // Foreground 0-31 (16 and up blink), background 0-7; the border is not shown.
  void setColor(int fg, int bg, int /*border*/ = 0) {
    fg &= 31;
    ink_ = terminal::Cell{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7), fg >= 16};
  }
  void clearScreen();
  void setWidth(int width);
  void setTextMode() {}

  // Input. Each throws InputClosed when the keyboard is gone.
  float readNumber();
  // `prompt` is printed before every "? " (also after a rejected line).
  // A secret line echoes every typed character as "*".
  std::string readText(std::string_view prompt = {}, bool secret = false);
  // Wait for one key and return it as text: one character, or a NUL and the
  // PC scan code for function keys. Does not echo or show the cursor.
  std::string pollKey();

  // Function keys F1-F10 and the key line of row 25 (never drawn).
  void setFunctionKey(int n, std::string text);
  const std::string& functionKey(int n) const { return fkeys_[n]; }
  void setKeyLine(bool on) { keyLine_ = on; }
  bool keyLine() const { return keyLine_; }

  // Who is told before each wait for the player (nullptr: nobody).
  void setWaitListener(WaitListener* listener) { waitListener_ = listener; }

  // Every key read from the terminal since the game's title.
  KeyHistory& keyHistory() { return history_; }
  const KeyHistory& keyHistory() const { return history_; }

  // Caps Lock: while on, a-z typed at line input arrive as A-Z.
  void setCapsLock(bool on) { capsLock_ = on; }
  bool capsLock() const { return capsLock_; }

  const terminal::Screen& screen() const { return screen_; }
  void restoreScreen(const terminal::Screen& s) { screen_ = s; }
  int foreground() const { return ink_.fg; }
  bool blinking() const { return ink_.blink; }
  int background() const { return ink_.bg; }
  void present() { term_.present(screen_); }
  terminal::Terminal& terminal() { return term_; }

 private:
  template <typename T>
  void item(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) printNumber(static_cast<float>(v), End::None);
    else printText(std::string_view(v), End::None);
  }
  void putChar(std::uint8_t code);
  void writeFitted(std::string_view s);
  void advanceRow();
  void report(terminal::ScreenChange change);
  void scroll();
  void blankScreen();
  void applyEnd(End end);
  terminal::Cell blankCell() const;
  std::string readLine(bool secret);
  terminal::Key nextKey(bool secret);
  terminal::Key keyFromTerminal();

  terminal::Terminal& term_;
  terminal::Screen screen_;
  terminal::Cell ink_{' ', 7, 0, false};  // the colours text is written in
  bool capsLock_ = false;
  bool keyLine_ = true;
  std::array<std::string, 11> fkeys_{};
  std::string pendingKeys_;  // text a function key is still typing
  WaitListener* waitListener_ = nullptr;
  KeyHistory history_;
};

}  // namespace console
