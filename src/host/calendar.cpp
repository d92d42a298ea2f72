// Gregorian days and ISO 8601 times, by integer arithmetic alone (no time
// zone database, no locale): the same answer on every system.
#include "host/calendar.h"

#include <cstdio>

namespace app {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Division rounded down, for moments before 1970.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// The digits of text[from, from + n) as a number; -1 when one is not a digit.
int digits(std::string_view text, std::size_t from, std::size_t n) {
  int v = 0;
  for (std::size_t k = from; k < from + n; ++k) {
    if (text[k] < '0' || text[k] > '9') return -1;
    v = v * 10 + (text[k] - '0');
  }
  return v;
}

}  // namespace

// Eras of 400 years, each of 146097 days, counted from 0000-03-01 so the
// leap day ends the year.
std::int64_t daysFromCivil(const CivilDate& date) {
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t monthFromMarch = (date.month + 9) % 12;
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  CivilDate d;
  d.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  d.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  d.year = static_cast<int>(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

std::uint16_t dailySeed(std::int64_t unixSeconds) {
  return static_cast<std::uint16_t>(floorDiv(unixSeconds, kSecondsPerDay) & 0xFFFF);
}

Result<std::string> isoTime(std::int64_t unixSeconds, int utcOffsetSeconds) {
  int offsetMinutes = static_cast<int>(floorDiv(utcOffsetSeconds + 30, 60));
  // The form has two digits for the offset's hours, and a reader takes no
  // more than 23: a zone a day or more from UTC (POSIX allows them) is
  // written as UTC, the moment still exact.
  if (offsetMinutes <= -24 * 60 || offsetMinutes >= 24 * 60) offsetMinutes = 0;
  // Years 0001-9999 fit the four digits of the form.
  constexpr std::int64_t kFirst = -62135596800;  // 0001-01-01T00:00:00
  constexpr std::int64_t kLast = 253402300799;   // 9999-12-31T23:59:59
  if (unixSeconds < kFirst - 86400 || unixSeconds > kLast + 86400) return fail("the clock is outside the years 1-9999");
  const std::int64_t local = unixSeconds + std::int64_t{offsetMinutes} * 60;
  if (local < kFirst || local > kLast) return fail("the clock is outside the years 1-9999");
  const std::int64_t day = floorDiv(local, kSecondsPerDay);
  const std::int64_t second = local - day * kSecondsPerDay;
  const CivilDate d = civilFromDays(day);
  const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", d.year, d.month, d.day,
                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60),
                offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return std::string(buf);
}

bool isIsoTime(std::string_view t) {
  // YYYY-MM-DDTHH:MM:SS+HH:MM
  if (t.size() != 25 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
      (t[19] != '+' && t[19] != '-') || t[22] != ':')
    return false;
  const int year = digits(t, 0, 4), month = digits(t, 5, 2), day = digits(t, 8, 2);
  const int hour = digits(t, 11, 2), minute = digits(t, 14, 2), second = digits(t, 17, 2);
  const int offsetHours = digits(t, 20, 2), offsetMinutes = digits(t, 23, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  return offsetHours >= 0 && offsetHours <= 23 && offsetMinutes >= 0 && offsetMinutes <= 59;
}

}  // namespace app
