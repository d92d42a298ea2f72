// Byte-stream key decoding: LF, CR LF and a lone CR each end one line.
#include "terminal/key_decoder.h"

namespace terminal {
namespace {

// Function keys as xterm-style terminals send them: ESC [ n ~.
std::optional<int> functionFromTilde(const std::string& params) {
  // Only the part before the first ';' counts, so "15;2" is read as "15" and gives F5. Without a
  // ';', find returns npos and substr keeps the whole string.
  const std::string n = params.substr(0, params.find(';'));
  if (n == "11") return 1;
  if (n == "12") return 2;
  if (n == "13") return 3;
  if (n == "14") return 4;
  if (n == "15") return 5;
  if (n == "17") return 6;
  if (n == "18") return 7;
  if (n == "19") return 8;
  if (n == "20") return 9;
  if (n == "21") return 10;
  return std::nullopt;
}

// Serves both ESC O P and ESC [ P. In the second form the parameters are not looked at, so ESC [ 1
// ; 2 P is F1 as well.
std::optional<int> functionFromLetter(char c) {
  switch (c) {
    case 'P': return 1;
    case 'Q': return 2;
    case 'R': return 3;
    case 'S': return 4;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Key> KeyDecoder::expire() {
  // Noted before the state is reset, since only a bare ESC becomes a key.
  const bool escape = state_ == State::Escape;
  state_ = State::Ground;
  params_.clear();
  if (escape) return Key::ch(0x1B);
  return std::nullopt;
}

std::optional<Key> KeyDecoder::feed(std::uint8_t b) {
  switch (state_) {
    case State::Escape:
      if (b == '[') {
        state_ = State::Csi;
        params_.clear();
        return std::nullopt;
      }
      if (b == 'O') {
        state_ = State::Ss3;
        return std::nullopt;
      }
      state_ = State::Ground;
      // Of two ESCs in a row, the first is reported as ignored and the second may still open a
      // sequence.
      if (b == 0x1B) {
        state_ = State::Escape;
        return Key::ignored();
      }
      break;  // a lone ESC: ignored, and this byte is read afresh
    case State::Csi:
      if (b == '[' && params_.empty()) {
        // The Linux console sends F1-F5 as ESC [ [ A to ESC [ [ E.
        state_ = State::LinuxFunction;
        return std::nullopt;
      }
      // A byte in this range ends the sequence, so unknown ones such as cursor keys are swallowed
      // whole and yield one ignored key.
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Ground;
        if (b == '~') {
          if (auto f = functionFromTilde(params_)) return Key::function(*f);
          return Key::ignored();
        }
        if (auto f = functionFromLetter(static_cast<char>(b))) return Key::function(*f);
        return Key::ignored();
      }
      // Past 32 bytes the parameters stop growing, but the bytes are still consumed until the
      // sequence ends.
      if (params_.size() < 32) params_ += static_cast<char>(b);
      if (b < 0x20) state_ = State::Ground;  // a broken sequence ends here
      return std::nullopt;
    case State::LinuxFunction:
      state_ = State::Ground;
      if (b >= 'A' && b <= 'E') return Key::function(b - 'A' + 1);
      return Key::ignored();
    case State::Ss3:
      state_ = State::Ground;
      if (auto f = functionFromLetter(static_cast<char>(b))) return Key::function(*f);
      return Key::ignored();
    case State::Ground:
      break;
  }

  // The flag lasts for one byte only: CR LF gives one Enter, CR LF LF gives two.
  const bool wasCr = afterCr_;
  afterCr_ = false;
  if (b == 0x1B) {
    // Drops a half-received character, so its bytes cannot join those that follow the escape
    // sequence.
    utf8_.reset();
    state_ = State::Escape;
    return std::nullopt;
  }
  if (b == '\r') {
    afterCr_ = true;
    return Key::enter();
  }
  if (b == '\n') return wasCr ? std::nullopt : std::optional<Key>(Key::enter());
  if (b == 0x7F || b == 0x08) return Key::backspace();
  if (b == '\t') return Key::ch(9);
  if (b < 0x20) return Key::ignored();
  if (auto u = utf8_.feed(b)) {
    if (auto pc = unicodeToPc(*u)) return Key::ch(*pc);
    return Key::ignored();
  }
  return std::nullopt;
}

}  // namespace terminal
