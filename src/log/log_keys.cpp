// Escaping and unescaping the logged keys.
#include "log/log_keys.h"

#include "common/hex.h"

namespace app {

// Turns a list of typed keys into one line of text and back. Both directions share one grammar: a
// plain character stands for itself, and a backslash opens an escape of fixed length, so no
// separators are needed between keys. The reader stops at the first piece it cannot accept and
// returns a failure, not the keys read so far.
std::string escapeKeys(const std::vector<LoggedKey>& keys) {
  std::string out;
  out.reserve(keys.size());
  for (const LoggedKey& k : keys) {
    switch (k.kind) {
      case LoggedKey::Kind::Enter: out += "\\n"; break;
      case LoggedKey::Kind::Backspace: out += "\\b"; break;
      case LoggedKey::Kind::Secret: out += "\\*"; break;
      case LoggedKey::Kind::WrongSecret: out += "\\?"; break;
      case LoggedKey::Kind::Function:
        out += "\\F";
        // Always two digits, since the reader takes exactly two: code 7 gives \F07, code 10 gives
        // \F10.
        out += static_cast<char>('0' + k.code / 10);
        out += static_cast<char>('0' + k.code % 10);
        break;
      case LoggedKey::Kind::Char:
        if (k.code == '\\') {
          out += "\\\\";
        } else if (k.code == '\t') {
          out += "\\t";
        } else if (k.code >= 32 && k.code < 127) {
          out += static_cast<char>(k.code);
        } else {
          out += "\\x";
          common::appendHex(out, static_cast<std::uint8_t>(k.code));
        }
        break;
    }
  }
  return out;
}

Result<std::vector<LoggedKey>> unescapeKeys(std::string_view text) {
  std::vector<LoggedKey> keys;
  // An upper bound: every key takes at least one character.
  keys.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c < 32 || c >= 127) return fail("a key is not printable ASCII");
    if (c != '\\') {
      keys.push_back(LoggedKey::ch(c));
      continue;
    }
    // Steps onto the letter after the backslash; a lone backslash at the end fails here.
    if (++k == text.size()) return fail("an escape is cut short");
    switch (text[k]) {
      case '\\': keys.push_back(LoggedKey::ch('\\')); break;
      case 't': keys.push_back(LoggedKey::ch('\t')); break;
      case 'n': keys.push_back({LoggedKey::Kind::Enter, 0}); break;
      case 'b': keys.push_back({LoggedKey::Kind::Backspace, 0}); break;
      case '*': keys.push_back(LoggedKey::secret()); break;
      case '?': keys.push_back(LoggedKey::wrongSecret()); break;
      case 'x':
      case 'F': {
        const bool hex = text[k] == 'x';
        // The letter and its two digits must remain: \F1 at the end leaves two characters and
        // fails.
        if (text.size() - k < 3) return fail("an escape is cut short");
        const int hi = common::hexValue(text[k + 1]), lo = common::hexValue(text[k + 2]);
        // Leaves k on the second digit; the loop's own step moves past it.
        k += 2;
        if (hex) {
          const int code = hi * 16 + lo;
          // Exactly the codes escapeKeys writes this way.
          if (hi < 0 || lo < 0 || (code >= 32 && code < 127) || code == '\t')
            return fail("a character escape is not one the log writes");
          keys.push_back(LoggedKey::ch(static_cast<std::uint8_t>(code)));
        } else {
          // hexValue takes letters too, so each digit is checked as well as n: \F0A would
          // otherwise pass as 10.
          const int n = hi * 10 + lo;
          if (hi < 0 || hi > 9 || lo < 0 || lo > 9 || n < 1 || n > 10) return fail("a function key is not F1-F10");
          keys.push_back({LoggedKey::Kind::Function, static_cast<std::uint8_t>(n)});
        }
        break;
      }
      default: return fail("an escape is not one the log writes");
    }
  }
  return keys;
}

}  // namespace app
