// The key history: one byte per key, placeholders for secret lines, and no
// history at all past its limit.
#include "frame/key_history.h"

namespace console {
namespace {

using Entry = KeyHistory::Entry;

// What a history byte stands for; false for a byte no history holds.
bool entryOf(std::uint8_t b, Entry& e) {
  switch (b) {
    case KeyHistory::kSecret: e = {Entry::Kind::Secret, 0}; return true;
    case KeyHistory::kWrongSecret: e = {Entry::Kind::WrongSecret, 0}; return true;
    case KeyHistory::kBackspace: e = {Entry::Kind::Backspace, 0}; return true;
    case KeyHistory::kTab: e = {Entry::Kind::Char, 9}; return true;
    case KeyHistory::kEnter: e = {Entry::Kind::Enter, 0}; return true;
    default: break;
  }
  if (b >= KeyHistory::kFunction1 && b <= KeyHistory::kFunction1 + 9) {
    e = {Entry::Kind::Function, static_cast<std::uint8_t>(b - KeyHistory::kFunction1 + 1)};
    return true;
  }
  if (b < 0x20 || b == 0x7F) return false;
  e = {Entry::Kind::Char, b};
  return true;
}

}  // namespace

void KeyHistory::restart() {
  bytes_.clear();
  kept_ = true;
  secretStart_ = 0;
}

void KeyHistory::add(std::uint8_t byte) {
  if (!kept_) return;
  if (bytes_.size() >= kMostBytes) {
    // Too long a game for a replay: it keeps none, and its memory goes.
    kept_ = false;
    std::string().swap(bytes_);
    return;
  }
  bytes_ += static_cast<char>(byte);
}

// Keys that change nothing wherever they are typed (control keys other than
// Tab, cursor keys) are not kept: a replay without them shows the same.
void KeyHistory::record(const terminal::Key& key, bool secret, std::string_view functionText) {
  using Kind = terminal::Key::Kind;
  switch (key.kind) {
    case Kind::Enter: add(kEnter); return;
    case Kind::Backspace: add(kBackspace); return;
    case Kind::Function:
      if (key.code < 1 || key.code > 10) return;
      if (secret && !functionText.empty()) {
        for (char c : functionText) add(c == '\r' ? kEnter : kSecret);
        return;
      }
      add(static_cast<std::uint8_t>(kFunction1 + key.code - 1));
      return;
    case Kind::Char:
      if (key.code == 9 || (key.code >= 0x20 && key.code != 0x7F)) add(secret ? kSecret : key.code);
      return;
    case Kind::Ignored:
    case Kind::Closed: return;
  }
}

void KeyHistory::startSecretLine() { secretStart_ = bytes_.size(); }

void KeyHistory::secretLineRefused() {
  if (!kept_) return;
  for (std::size_t k = secretStart_; k < bytes_.size(); ++k)
    if (static_cast<std::uint8_t>(bytes_[k]) == kSecret) bytes_[k] = ',';
}

void KeyHistory::secretLineTaken(bool empty) {
  if (!kept_) return;
  // The places of the characters the line kept, as the console's line
  // editing left them: Backspace takes the last back, and characters past
  // the longest line are not taken.
  std::vector<std::size_t> left;
  for (std::size_t k = secretStart_; k < bytes_.size(); ++k) {
    const auto b = static_cast<std::uint8_t>(bytes_[k]);
    if (b == kEnter) break;
    if (b == kSecret && left.size() < kLongestLine) left.push_back(k);
    if (b == kBackspace && !left.empty()) left.pop_back();
  }
  for (std::size_t n = empty ? 0 : 1; n < left.size(); ++n) bytes_[left[n]] = ' ';
}

void KeyHistory::secretLineWrong() {
  if (!kept_) return;
  for (std::size_t k = secretStart_; k < bytes_.size(); ++k)
    if (static_cast<std::uint8_t>(bytes_[k]) == kSecret) bytes_[k] = static_cast<char>(kWrongSecret);
}

std::vector<Entry> KeyHistory::entries() const {
  std::vector<Entry> out;
  out.reserve(bytes_.size());
  Entry e{};
  for (char c : bytes_)
    if (entryOf(static_cast<std::uint8_t>(c), e)) out.push_back(e);
  return out;
}

bool KeyHistory::restore(std::string_view bytes, bool kept) {
  if (bytes.size() > kMostBytes || (!kept && !bytes.empty())) return false;
  Entry e{};
  for (char c : bytes)
    if (!entryOf(static_cast<std::uint8_t>(c), e)) return false;
  bytes_.assign(bytes);
  kept_ = kept;
  secretStart_ = bytes_.size();
  return true;
}

}  // namespace console
