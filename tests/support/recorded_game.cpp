// Keys files, screen fingerprints and checkpoint lists of recorded games.
#include "support/recorded_game.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

using terminal::Key;

// Turns key presses and checkpoints into lines of text and back, hashes a screen into one number,
// and moves whole files to and from disk. Encoders and decoders come in pairs that agree on a
// format without sharing code, so a change to an escape or to the layout of a number has to be
// made on both sides. The decoders work a line at a time and throw on a line they cannot parse. No
// state is kept between calls.
std::string encodeKeys(const std::vector<Key>& keys) {
  std::string out;
  bool open = false;  // keys written since the last Enter
  for (const Key& k : keys) {
    open = true;
    switch (k.kind) {
      case Key::Kind::Enter:
        out += '\n';
        open = false;
        break;
      case Key::Kind::Backspace: out += "\\b"; break;
      case Key::Kind::Function: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\F%02d", k.code);
        out += buf;
        break;
      }
      case Key::Kind::Ignored: out += "\\?"; break;
      case Key::Kind::Closed: open = false; break;
      case Key::Kind::Char:
        // The backslash has to be tested before the printable range, which includes it; written
        // bare, it would be read back as the start of an escape.
        if (k.code == '\\') out += "\\\\";
        else if (k.code == '\t') out += "\\t";
        else if (k.code >= 0x20 && k.code < 0x7F) out += static_cast<char>(k.code);
        else {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", k.code);
          out += buf;
        }
        break;
    }
  }
  // Keys left without an Enter still need a line of their own: a, b and nothing more become
  // "ab\c", and the decoder then adds no Enter.
  if (open) out += "\\c\n";
  return out;
}

// An empty line yields a lone Enter, and empty text yields no keys.
std::vector<Key> decodeKeys(const std::string& text) {
  std::vector<Key> keys;
  std::istringstream in(text);
  std::string line;
  auto bad = [&](const char* what) { throw std::runtime_error(std::string(what) + " in keys line: " + line); };
  while (std::getline(in, line)) {
    bool enter = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c != '\\') {
        keys.push_back(Key::ch(static_cast<std::uint8_t>(c)));
        continue;
      }
      if (++i >= line.size()) bad("a lone backslash");
      switch (line[i]) {
        case '\\': keys.push_back(Key::ch('\\')); break;
        case 'b': keys.push_back(Key::backspace()); break;
        case 't': keys.push_back(Key::ch('\t')); break;
        case '?': keys.push_back(Key::ignored()); break;
        case 'c':
          if (i + 1 != line.size()) bad("\\c before the end");
          enter = false;
          break;
        case 'F':
        case 'x': {
          // Both digits must lie inside the line: in "\F0" i is 1 and the size 3, so i + 2 reaches
          // the end and the line is refused.
          if (i + 2 >= line.size()) bad("a short escape");
          const std::string digits = line.substr(i + 1, 2);
          const int base = line[i] == 'F' ? 10 : 16;
          std::size_t used = 0;
          // stoi stops quietly at the first character that is no digit, so "7z" gives 7 with used
          // at 1; the check on used catches that.
          const int v = std::stoi(digits, &used, base);
          if (used != 2) bad("a bad escape");
          keys.push_back(line[i] == 'F' ? Key::function(v) : Key::ch(static_cast<std::uint8_t>(v)));
          i += 2;
          break;
        }
        default: bad("an unknown escape");
      }
    }
    if (enter) keys.push_back(Key::enter());
  }
  return keys;
}

std::uint64_t screenFingerprint(const terminal::Screen& screen) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) {
      h ^= (v >> (8 * k)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  // A cell packs into one number, code lowest: code 0x41, fg 14, bg 1 without blink is 0x00010E41,
  // hashed as the bytes 41, 0E, 01, 00. Changing this order or that of the mix calls below changes
  // the fingerprints, and recorded ones stop matching.
  for (int r = 1; r <= terminal::kRows; ++r)
    for (const terminal::Cell& c : screen.row(r))
      mix(c.code | (std::uint32_t{c.fg} << 8) | (std::uint32_t{c.bg} << 16) | (std::uint32_t{c.blink} << 24));
  mix(static_cast<std::uint32_t>(screen.cursorRow));
  mix(static_cast<std::uint32_t>(screen.cursorCol));
  mix(screen.cursorVisible ? 1u : 0u);
  mix(static_cast<std::uint32_t>(screen.width));
  return h;
}

std::string encodeCheckpoints(const std::vector<Checkpoint>& points) {
  std::string out;
  // The longest line is 20 characters of long, two 16-digit numbers, two spaces, a line break and
  // the closing zero: 56 bytes.
  char buf[64];
  for (const Checkpoint& p : points) {
    std::snprintf(buf, sizeof buf, "%ld %016" PRIx64 " %016" PRIx64 "\n", p.read, p.screen, p.generator);
    out += buf;
  }
  return out;
}

std::vector<Checkpoint> decodeCheckpoints(const std::string& text) {
  std::vector<Checkpoint> points;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    Checkpoint p;
    if (std::sscanf(line.c_str(), "%ld %" SCNx64 " %" SCNx64, &p.read, &p.screen, &p.generator) != 3)
      throw std::runtime_error("bad checkpoint line: " + line);
    points.push_back(p);
  }
  return points;
}

std::string readWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace testing_support
