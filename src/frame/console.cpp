// The console: teletype output over the virtual screen, the game's number
// format, and line input. Every text and number the game shows passes here.
#include "frame/console.h"

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/secret.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace console {

static_assert(KeyHistory::kLongestLine == kMaxLine, "a replay's lines end where the console's do");

// ---------------------------------------------------------------------------
// Number format

namespace {

// The first significant digits (at least 8) of the exact decimal expansion of
// a positive binary32 value, and the power of ten of the first one. Integer
// arithmetic covers every value the game meets; the rest takes the long way
// through printf's exact expansion.
void leadingDigits(float ax, std::string& digits, int& exp10, bool reference) {
  int ex = 0;
  const float fm = std::frexp(ax, &ex);                           // ax = fm * 2^ex
  const auto m = static_cast<std::uint64_t>(std::ldexp(fm, 24));  // exact, below 2^24
  const int e = ex - 24;                                          // ax = m * 2^e
  digits.clear();
  if (!reference && e >= 0 && e <= 39) {
    digits = std::to_string(m << e);
    exp10 = static_cast<int>(digits.size()) - 1;
    while (digits.size() < 8) digits += '0';
    return;
  }
  if (!reference && e < 0 && e >= -60) {
    const int shift = -e;
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    const std::uint64_t whole = m >> shift;
    std::uint64_t frac = m & mask;
    if (whole > 0) {
      digits = std::to_string(whole);
      exp10 = static_cast<int>(digits.size()) - 1;
    } else {
      exp10 = 0;
    }
    while (digits.size() < 8) {
      frac *= 10;
      const auto d = static_cast<char>('0' + (frac >> shift));
      frac &= mask;
      if (digits.empty() && d == '0') {
        --exp10;
        continue;
      }
      if (digits.empty()) --exp10;
      digits += d;
    }
    return;
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.120e", static_cast<double>(ax));
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Zero or a whole number of at most seven digits, written as it is: its
// sign's place, its digits and a blank, into `out` (room for 10). The
// length, or 0 for any other number.
std::size_t wholeNumberText(float x, char* out) {
  if (x == 0.0f) {
    std::memcpy(out, " 0 ", 3);
    return 3;
  }
  const float ax = std::fabs(x);
  if (!(ax < 10000000.0f)) return 0;
  const auto v = static_cast<std::uint32_t>(ax);
  if (static_cast<float>(v) != ax) return 0;
  char digits[8];
  int n = 0;
  for (std::uint32_t rest = v; rest > 0; rest /= 10) digits[n++] = static_cast<char>('0' + rest % 10);
  std::size_t len = 0;
  out[len++] = x < 0.0f ? '-' : ' ';
  while (n > 0) out[len++] = digits[--n];
  out[len++] = ' ';
  return len;
}

std::string format(float x, bool reference) {
  if (!reference) {
    char whole[10];
    if (const std::size_t n = wholeNumberText(x, whole)) return std::string(whole, n);
  }
  std::string out(1, (x < 0.0f) ? '-' : ' ');
  if (std::isnan(x)) return out + "NAN ";
  if (std::isinf(x)) return out + "INF ";
  if (x == 0.0f) return " 0 ";
  // Round the exact expansion to 7 significant digits, ties away from zero:
  // the eighth digit decides.
  std::string digits;
  int exp10 = 0;
  leadingDigits(std::fabs(x), digits, exp10, reference);
  std::string d = digits.substr(0, 7);
  if (digits.size() > 7 && digits[7] >= '5') {
    int i = 6;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {
      d = "1000000";
      ++exp10;
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int n = static_cast<int>(d.size());
  const int e = exp10 - (n - 1);  // power of ten of the last digit
  if (e >= -7 && n + e <= 7) {
    if (e >= 0) {
      out += d;
      out.append(static_cast<std::size_t>(e), '0');
    } else {
      const int before = n + e;
      if (before > 0) {
        out += d.substr(0, static_cast<std::size_t>(before));
        out += '.';
        out += d.substr(static_cast<std::size_t>(before));
      } else {
        out += '.';
        out.append(static_cast<std::size_t>(-before), '0');
        out += d;
      }
    }
  } else {
    out += d[0];
    if (n > 1) {
      out += '.';
      out += d.substr(1);
    }
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    out += ebuf;
  }
  out += ' ';
  return out;
}

}  // namespace

std::string formatNumber(float x) { return format(x, false); }
std::string formatNumberTrimmed(float x) {
  std::string s = format(x, false);
  if (!s.empty() && s.back() == ' ') s.pop_back();
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}
std::string formatNumberReference(float x) { return format(x, true); }

std::string formatUsing(std::string_view field, float x) {
  const double r = std::round(static_cast<double>(x));  // halves away from zero
  std::string s;
  if (std::fabs(r) < 1e18) {
    // Whole numbers the game meets: integer digits, as printf would give them.
    s = std::to_string(static_cast<long long>(r));
  } else {
    char buf[64];
    if (std::isfinite(r)) std::snprintf(buf, sizeof buf, "%.0f", r);
    else std::snprintf(buf, sizeof buf, "%s", r < 0 ? "-INF" : "INF");
    s = buf;
  }
  if (s.size() > field.size()) return "%" + s;
  return std::string(field.size() - s.size(), ' ') + s;
}

// ---------------------------------------------------------------------------
// Reading typed lines

NumberReading parseNumber(std::string_view line) {
  // Most answers are a few plain digits: a whole number below 2^24, which
  // binary32 holds exactly.
  if (!line.empty() && line.size() <= 7) {
    std::uint32_t whole = 0;
    bool digits = true;
    for (char c : line) {
      digits = digits && c >= '0' && c <= '9';
      whole = whole * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (digits) return {NumberReading::Status::Ok, static_cast<float>(whole)};
  }
  std::string t;
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\n') t += c;
  std::size_t i = 0;
  auto isDigit = [&](std::size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::string mantissa;
  long fractionDigits = 0;
  while (isDigit(i)) mantissa += t[i++];
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (isDigit(i)) {
      mantissa += t[i++];
      ++fractionDigits;
    }
  }
  long exponent = 0;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    bool expNegative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
    while (isDigit(i)) {
      if (exponent < 1000000) exponent = exponent * 10 + (t[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != t.size()) return {NumberReading::Status::Rejected, 0.0f};

  std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return {NumberReading::Status::Ok, negative ? -0.0f : 0.0f};
  mantissa.erase(0, first);
  const long scale = exponent - fractionDigits;  // value = mantissa * 10^scale
  const long magnitude = scale + static_cast<long>(mantissa.size());  // digits before the point
  float value;
  if (magnitude > 40) {
    return {NumberReading::Status::Overflow, 0.0f};
  } else if (magnitude < -50) {
    value = 0.0f;
  } else {
    // No decimal point in the text, so the conversion does not depend on the locale.
    std::string text = mantissa + "e" + std::to_string(scale);
    value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value)) return {NumberReading::Status::Overflow, 0.0f};
  }
  return {NumberReading::Status::Ok, negative ? -value : value};
}

std::optional<std::string> parseText(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '"') {
    std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    for (std::size_t k = close + 1; k < line.size(); ++k)
      if (line[k] != ' ') return std::nullopt;
    return std::string(line.substr(i + 1, close - i - 1));
  }
  std::string_view rest = line.substr(i);
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return std::string(rest);
}

// ---------------------------------------------------------------------------
// The writer

Console::Console(terminal::Terminal& term) : term_(term) { blankScreen(); }

terminal::Cell Console::blankCell() const {
  return terminal::Cell{' ', ink_.fg, ink_.bg, false};
}

// Tell the terminal what was just done to the screen (for a transcript).
void Console::report(terminal::ScreenChange change) { term_.changed(screen_, change); }

void Console::blankScreen() {
  const terminal::Cell blank = blankCell();
  screen_.fill(blank);
  report(terminal::ScreenChange::cleared());
}

// Rows 2-24 move up one (a turn of the screen's ring of rows); row 25 stays.
void Console::scroll() {
  report(terminal::ScreenChange::scrolling());
  screen_.scrollUp(blankCell());
}

// Move to column 1 of the next row, scrolling rows 1-24 when on row 24.
void Console::advanceRow() {
  report(terminal::ScreenChange::lineEnd(screen_.cursorRow));
  screen_.cursorCol = 1;
  if (screen_.cursorRow >= 24) {
    scroll();
    screen_.cursorRow = 24;
  } else {
    ++screen_.cursorRow;
  }
}

void Console::putChar(std::uint8_t code) {
  terminal::Cell& cell = screen_.at(screen_.cursorRow, screen_.cursorCol);
  cell = ink_;
  cell.code = code;
  report(terminal::ScreenChange::drawn(screen_.cursorRow));
  if (++screen_.cursorCol > screen_.width) advanceRow();
}

void Console::newLine() { advanceRow(); }

namespace {

// The characters of `text` into consecutive cells, all in the colours of
// `ink`. A cell is four bytes with its character first: on a processor with
// SSE2, eight characters widened to 32 bits and joined to the colours make
// eight cells at once.
inline __attribute__((always_inline)) void paint(terminal::Cell* cells, const char* text, std::size_t n,
                                                terminal::Cell ink) {
  static_assert(sizeof(terminal::Cell) == 4 && offsetof(terminal::Cell, code) == 0);
  std::size_t k = 0;
#if defined(__SSE2__)
  std::uint32_t colours;
  std::memcpy(&colours, &ink, sizeof colours);
  colours &= ~std::uint32_t{0xFF};  // little-endian: the character is the low byte
  const __m128i zero = _mm_setzero_si128();
  const __m128i paint = _mm_set1_epi32(static_cast<int>(colours));
  for (; k + 8 <= n; k += 8) {
    const __m128i chars = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + k)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + k), _mm_or_si128(_mm_unpacklo_epi16(chars, zero), paint));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + k + 4), _mm_or_si128(_mm_unpackhi_epi16(chars, zero), paint));
  }
#endif
  for (; k < n; ++k) {
    ink.code = static_cast<std::uint8_t>(text[k]);
    cells[k] = ink;
  }
}

}  // namespace

// An item that does not fit in the rest of the row starts on the next one.
// It is written a row's worth at a time, in the current colours; reaching
// the end of a row moves to the next one, as a single character does.
void Console::writeFitted(std::string_view s) {
  const int col = screen_.cursorCol;
  const int room = screen_.width - col + 1;
  if (static_cast<int>(s.size()) < room) {
    // The common case: the item ends before the last column, no wrap.
    if (s.empty()) return;
    paint(&screen_.at(screen_.cursorRow, col), s.data(), s.size(), ink_);
    report(terminal::ScreenChange::drawn(screen_.cursorRow));
    screen_.cursorCol = col + static_cast<int>(s.size());
    return;
  }
  if (col > 1 && static_cast<int>(s.size()) > room) advanceRow();
  while (!s.empty()) {
    const int left = screen_.width - screen_.cursorCol + 1;
    const std::size_t n = left < 1 ? 1 : std::min(s.size(), static_cast<std::size_t>(left));
    paint(&screen_.at(screen_.cursorRow, screen_.cursorCol), s.data(), n, ink_);
    report(terminal::ScreenChange::drawn(screen_.cursorRow));
    s.remove_prefix(n);
    screen_.cursorCol += static_cast<int>(n);
    if (screen_.cursorCol > screen_.width) advanceRow();
  }
}

void Console::applyEnd(End end) {
  if (end == End::Line) {
    newLine();
  } else if (end == End::Zone) {
    const int c = screen_.cursorCol;
    const int next = ((c - 1) / 14 + 1) * 14 + 1;
    const int blanks = next - c;
    if (blanks + 14 > screen_.width - c + 1) {
      newLine();
    } else {
      for (int k = 0; k < blanks; ++k) putChar(' ');
    }
  }
}

void Console::printText(std::string_view s, End end) {
  writeFitted(s);
  applyEnd(end);
}

void Console::printNumber(float x, End end) {
  char whole[10];
  if (const std::size_t n = wholeNumberText(x, whole)) writeFitted(std::string_view(whole, n));
  else writeFitted(formatNumber(x));
  applyEnd(end);
}

void Console::printUsing(std::string_view field, float x) { writeFitted(formatUsing(field, x)); }

void Console::clearScreen() {
  blankScreen();
  screen_.cursorRow = 1;
  screen_.cursorCol = 1;
}

void Console::setWidth(int width) {
  width = width <= 40 ? 40 : 80;
  if (width == screen_.width) return;
  screen_.width = width;
  blankScreen();
  screen_.cursorRow = 1;
  screen_.cursorCol = 1;
}

// ---------------------------------------------------------------------------
// Keyboard

void Console::setFunctionKey(int n, std::string text) {
  if (n >= 1 && n <= 10) fkeys_[n] = std::move(text);
}

// The next key from the terminal, with the screen up to date. When the
// player has typed nothing ahead the listener has its moment first.
terminal::Key Console::keyFromTerminal() {
  if (waitListener_ && !term_.typedAhead()) waitListener_->beforeWait();
  term_.present(screen_);
  return term_.readKey();
}

// The text a function key is still typing comes first; only keys from the
// terminal go into the history.
terminal::Key Console::nextKey(bool secret) {
  if (!pendingKeys_.empty()) {
    const std::uint8_t c = static_cast<std::uint8_t>(pendingKeys_.front());
    pendingKeys_.erase(0, 1);
    return c == 13 ? terminal::Key::enter() : terminal::Key::ch(c);
  }
  terminal::Key k = keyFromTerminal();
  if (k.kind == terminal::Key::Kind::Closed) throw InputClosed{};
  const bool typesText = k.kind == terminal::Key::Kind::Function && k.code >= 7 && k.code <= 10;
  history_.record(k, secret, typesText ? std::string_view(fkeys_[k.code]) : std::string_view());
  return k;
}

std::string Console::pollKey() {
  for (;;) {
    if (!pendingKeys_.empty()) pendingKeys_.clear();
    terminal::Key k = keyFromTerminal();
    using Kind = terminal::Key::Kind;
    history_.record(k, false, {});
    switch (k.kind) {
      case Kind::Closed: throw InputClosed{};
      case Kind::Char: return std::string(1, static_cast<char>(k.code));
      case Kind::Enter: return std::string(1, '\r');
      case Kind::Backspace: return std::string(1, '\b');
      case Kind::Function: return std::string{'\0', static_cast<char>(58 + k.code)};
      case Kind::Ignored: break;
    }
  }
}

// One typed line: echo at the cursor (stars for a secret), Backspace, Enter.
std::string Console::readLine(bool secret) {
  std::string text;
  // A secret line gets its whole buffer at once, so no copy of a shorter
  // prefix is left behind in freed memory as it grows.
  if (secret) {
    text.reserve(kMaxLine + 1);
    history_.startSecretLine();
  }
  screen_.cursorVisible = true;
  for (;;) {
    terminal::Key k;
    try {
      k = nextKey(secret);
    } catch (const InputClosed&) {
      // The keyboard went while a secret was half typed: the half goes too.
      if (secret) common::wipeSecret(text);
      throw;
    }
    using Kind = terminal::Key::Kind;
    if (k.kind == Kind::Enter) break;
    if (k.kind == Kind::Function) {
      if (k.code >= 7 && k.code <= 10) pendingKeys_ = fkeys_[k.code];
      continue;
    }
    if (k.kind == Kind::Backspace) {
      if (text.empty()) continue;
      text.pop_back();
      if (screen_.cursorCol > 1) {
        --screen_.cursorCol;
      } else if (screen_.cursorRow > 1) {
        --screen_.cursorRow;
        screen_.cursorCol = screen_.width;
      }
      screen_.at(screen_.cursorRow, screen_.cursorCol) = blankCell();
      report(terminal::ScreenChange::drawn(screen_.cursorRow));
      continue;
    }
    if (k.kind != Kind::Char) continue;
    std::uint8_t c = k.code;
    if (c < 32 && c != 9) continue;  // control keys other than Tab are ignored
    if (c == 127) continue;
    if (text.size() >= static_cast<std::size_t>(kMaxLine)) continue;
    if (capsLock_ && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    text += static_cast<char>(c);
    putChar(secret ? '*' : (c == 9 ? ' ' : c));
  }
  screen_.cursorVisible = false;
  newLine();
  return text;
}

float Console::readNumber() {
  for (;;) {
    printText("? ", End::None);
    NumberReading r = parseNumber(readLine(false));
    if (r.status == NumberReading::Status::Ok) return r.value;
    if (r.status == NumberReading::Status::Overflow) printText("Overflow");
    printText("?Redo from start");
  }
}

std::string Console::readText(std::string_view prompt, bool secret) {
  for (;;) {
    if (!prompt.empty()) printText(prompt, End::None);
    printText("? ", End::None);
    std::string line = readLine(secret);
    std::optional<std::string> text = parseText(line);
    if (secret && text) history_.secretLineTaken(text->empty());
    if (secret && !text) history_.secretLineRefused();
    // A secret is wiped from every buffer the console used for it once the
    // caller's copy has been made, so only that copy remains.
    struct Wipe {
      std::string& line;
      std::optional<std::string>& text;
      bool on;
      ~Wipe() {
        if (!on) return;
        common::wipeSecret(line);
        if (text) common::wipeSecret(*text);
      }
    } wipe{line, text, secret};
    if (text) return std::move(*text);
    printText("?Redo from start");
  }
}

}  // namespace console
