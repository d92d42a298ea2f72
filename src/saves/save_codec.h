// The byte-level writer and checked reader the saved game is made of: little-
// endian whole numbers, binary32 game numbers, texts with their length, and
// the range each value may take. The reader treats its input as hostile: it
// refuses a value out of range or a read past the end, and keeps the first
// reason it found.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace app::save {

// What a saved game number may be.
struct Check {
  float lo = -3.0e38f, hi = 3.0e38f;
  bool whole = false;
};
inline constexpr Check kAny{};

class Writer {
 public:
  std::string out;
  void raw(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
  void u32(std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
  }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
  }
  void num(const float& f, Check = kAny) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  }
  void text(const std::string& s, std::size_t = 0) {
    u32(static_cast<std::uint32_t>(s.size()));
    out += s;
  }
  void byte(const std::uint8_t& b, int = 255) { out += static_cast<char>(b); }
  void flag(const bool& b) { out += b ? '\1' : '\0'; }
  void integer(const int& v, int = 0, int = 0) { u32(static_cast<std::uint32_t>(v)); }
  template <typename E>
  void choice(const E& e, E = E{}) {
    out += static_cast<char>(static_cast<std::uint8_t>(e));
  }
  bool ok() const { return true; }
  void fail(const char*) {}
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::string error;
  bool ok() const { return error.empty(); }
  bool atEnd() const { return pos_ == in_.size(); }

  void u32(std::uint32_t& v) {
    v = 0;
    if (!need(4)) return;
    for (int k = 0; k < 4; ++k) v |= std::uint32_t{static_cast<std::uint8_t>(in_[pos_ + k])} << (8 * k);
    pos_ += 4;
  }
  void u64(std::uint64_t& v) {
    std::uint32_t lo = 0, hi = 0;
    u32(lo);
    u32(hi);
    v = (std::uint64_t{hi} << 32) | lo;
  }
  void num(float& f, Check c = kAny) {
    std::uint32_t bits = 0;
    u32(bits);
    if (!ok()) return;
    float v;
    std::memcpy(&v, &bits, 4);
    if (!std::isfinite(v) || v < c.lo || v > c.hi || (c.whole && v != std::floor(v))) {
      fail("a number out of range");
      return;
    }
    f = v;
  }
  void text(std::string& s, std::size_t max = 255) {
    std::uint32_t n = 0;
    u32(n);
    if (!ok()) return;
    if (n > max) return fail("a text too long");
    if (!need(n)) return;
    s.assign(in_.substr(pos_, n));
    pos_ += n;
  }
  void byte(std::uint8_t& b, int max = 255) {
    if (!need(1)) return;
    const auto v = static_cast<std::uint8_t>(in_[pos_++]);
    if (v > max) return fail("a value out of range");
    b = v;
  }
  void flag(bool& b) {
    std::uint8_t v = 0;
    byte(v, 1);
    b = v == 1;
  }
  void integer(int& v, int lo, int hi) {
    std::uint32_t u = 0;
    u32(u);
    const auto s = static_cast<std::int32_t>(u);
    if (ok() && (s < lo || s > hi)) return fail("a value out of range");
    v = s;
  }
  // One of an enumeration's values, from 0 to `last`.
  template <typename E>
  void choice(E& e, E last) {
    std::uint8_t v = 0;
    byte(v, static_cast<int>(last));
    e = static_cast<E>(v);
  }
  // The next `n` bytes as they stand.
  std::string_view bytes(std::size_t n) {
    if (!need(n)) return {};
    const std::string_view out = in_.substr(pos_, n);
    pos_ += n;
    return out;
  }
  void fail(const char* what) {
    if (error.empty()) error = what;
  }

 private:
  bool need(std::size_t n) {
    if (!ok()) return false;
    if (in_.size() - pos_ < n) {
      fail("the file is cut short");
      return false;
    }
    return true;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace app::save
