// Dates for the captain's log and the galaxy of the day: whole days counted
// from 1970-01-01 in the Gregorian calendar, a moment written as ISO 8601
// with its offset from UTC, and the day number a daily game is seeded from.
// Pure arithmetic: the caller reads the clock and the time zone.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/result.h"

namespace app {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  bool operator==(const CivilDate&) const = default;
};

// Days from 1970-01-01 to `date` (negative before it), and back.
std::int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(std::int64_t days);

// The number of days from 1970-01-01 to the UTC date at `unixSeconds`,
// modulo 65536: the seed of that day's galaxy, the same for every player.
std::uint16_t dailySeed(std::int64_t unixSeconds);

// "2025-03-01T14:03:07+01:00": the moment `unixSeconds` as a clock
// `utcOffsetSeconds` east of UTC shows it. An offset with stray seconds (old
// local mean times) is taken to the nearest whole minute, so the text always
// names the moment exactly; one of a day or more is written as UTC
// (+00:00). Fails outside the years 0001-9999.
Result<std::string> isoTime(std::int64_t unixSeconds, int utcOffsetSeconds);

// True for a text isoTime could have written: the form above, a real date,
// a time of day before 24:00:00 and an offset below 24 hours.
bool isIsoTime(std::string_view text);

}  // namespace app
