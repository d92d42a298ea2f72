// The game's tables: places counted from 1, with a place 0 that some rules
// still address (a removed commander's row, an unused corner of a map). A
// subscript is a game number, rounded as the rules say; one outside its
// table is a broken invariant. Development and test builds then stop with a
// message naming the table and the subscript; release builds keep it inside
// the table, as the game always has.
#pragma once
#include <array>
#include <cmath>

namespace engine {

// Stops the program: `table` was given `subscript`, outside 0 to `last`.
[[noreturn]] void subscriptOutOfRange(const char* table, float subscript, int last);

// Where a release build puts a rounded subscript outside 0 to `last`: past
// the end at the last place, below it (or not a number) at place 0.
inline int clampedPlace(float rounded, int last) { return rounded > static_cast<float>(last) ? last : 0; }

// The place a subscript names in a table of places 0 to `last`: rounded,
// halves away from zero.
inline int place(const char* table, float subscript, int last) {
  const float r = std::round(subscript);
  if (r >= 0.0f && r <= static_cast<float>(last)) return static_cast<int>(r);
#ifdef DARKZONE_CHECKED_TABLES
  subscriptOutOfRange(table, subscript, last);
#else
  (void)table;
  return clampedPlace(r, last);
#endif
}

inline int place(const char* table, int subscript, int last) {
  if (subscript >= 0 && subscript <= last) return subscript;
#ifdef DARKZONE_CHECKED_TABLES
  subscriptOutOfRange(table, static_cast<float>(subscript), last);
#else
  (void)table;
  return clampedPlace(static_cast<float>(subscript), last);
#endif
}

// A table of places 0 to N.
template <typename T, int N>
class Table {
 public:
  explicit constexpr Table(const char* name) : name_(name) {}
  T& operator[](int i) { return items_[place(name_, i, N)]; }
  const T& operator[](int i) const { return items_[place(name_, i, N)]; }
  // Places 1 to N, in order.
  T* begin() { return items_.data() + 1; }
  T* end() { return items_.data() + N + 1; }
  const T* begin() const { return items_.data() + 1; }
  const T* end() const { return items_.data() + N + 1; }

 private:
  const char* name_;
  std::array<T, N + 1> items_{};
};

}  // namespace engine
