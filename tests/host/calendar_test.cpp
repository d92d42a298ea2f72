// Dates of the captain's log and of the galaxy of the day: the Gregorian
// day count both ways, the day number --daily seeds from, and ISO 8601 times
// with their offsets, written and checked.
#include "host/calendar.h"

#include <gtest/gtest.h>

namespace {

using app::CivilDate;

TEST(Calendar, DayCountsMatchKnownDatesAndRoundTripFourCenturies) {
  struct Case {
    CivilDate date;
    std::int64_t days;
  };
  const Case cases[] = {
      {{1970, 1, 1}, 0},        {{1969, 12, 31}, -1},      {{2000, 2, 29}, 11016},
      {{2000, 3, 1}, 11017},    {{1900, 3, 1}, -25508},    {{2024, 2, 29}, 19782},
      {{2149, 6, 7}, 65536},    {{1, 1, 1}, -719162},      {{9999, 12, 31}, 2932896},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::daysFromCivil(c.date), c.days) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(app::civilFromDays(c.days), c.date) << c.days;
  }
  // Every day of a whole 400-year cycle, centuries and leap days included.
  CivilDate expected{1900, 1, 1};
  static constexpr int kMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (std::int64_t d = app::daysFromCivil(expected); expected.year < 2300; ++d) {
    ASSERT_EQ(app::civilFromDays(d), expected) << d;
    ASSERT_EQ(app::daysFromCivil(expected), d);
    const int y = expected.year;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int length = expected.month == 2 && leap ? 29 : kMonth[expected.month - 1];
    if (++expected.day > length) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

TEST(Calendar, DailySeedIsTheUtcDayNumberModulo65536) {
  struct Case {
    std::int64_t seconds;
    std::uint16_t seed;
  };
  const Case cases[] = {
      {0, 0},
      {86399, 0},                      // the last second of the first day
      {86400, 1},
      {-1, 65535},                     // 1969-12-31: day -1
      {1709164800, 19782},             // 2024-02-29T00:00:00Z
      {1709164800 + 86399, 19782},
      {65536LL * 86400, 0},            // 2149-06-07: the count wraps
      {65537LL * 86400 + 5, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(app::dailySeed(c.seconds), c.seed) << c.seconds;
}

TEST(Calendar, IsoTimesCarryTheLocalClockAndItsOffset) {
  struct Case {
    std::int64_t seconds;
    int offset;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "1970-01-01T00:00:00+00:00"},
      {1709164800 + 3723, 3600, "2024-02-29T02:02:03+01:00"},
      {1709164800, -5 * 3600, "2024-02-28T19:00:00-05:00"},   // the day before, locally
      {1709164800, 5 * 3600 + 45 * 60, "2024-02-29T05:45:00+05:45"},
      {1709164800, -(3 * 3600 + 30 * 60), "2024-02-28T20:30:00-03:30"},
      {-1, 0, "1969-12-31T23:59:59+00:00"},
      // A local mean time of old: +0:19:32 is taken as +0:20, and the clock with it.
      {0, 19 * 60 + 32, "1970-01-01T00:20:00+00:20"},
      {253402300799, 0, "9999-12-31T23:59:59+00:00"},
      // Zones a day or more from UTC (TZ=XXX-24:30 is one): the moment in UTC.
      {1709164800, 24 * 3600 + 30 * 60, "2024-02-29T00:00:00+00:00"},
      {1709164800, -24 * 3600, "2024-02-29T00:00:00+00:00"},
      {1709164800, 24 * 3600 - 31, "2024-02-29T23:59:00+23:59"},
  };
  for (const Case& c : cases) {
    const app::Result<std::string> t = app::isoTime(c.seconds, c.offset);
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(*t, c.text);
    EXPECT_TRUE(app::isIsoTime(*t)) << *t;
  }
  EXPECT_FALSE(app::isoTime(253402300800, 0));  // the year 10000
  EXPECT_FALSE(app::isoTime(-62135596801, 0));  // the year 0
  EXPECT_FALSE(app::isoTime(INT64_MAX, 0));
  EXPECT_FALSE(app::isoTime(INT64_MIN, 0));
}

TEST(Calendar, OnlyRealIsoTimesPassTheCheck) {
  for (const char* bad : {"2023-02-29T10:00:00+00:00", "2024-13-01T10:00:00+00:00", "2024-01-01T24:00:00+00:00",
                          "2024-01-01T10:60:00+00:00", "2024-01-01T10:00:60+00:00", "2024-01-01T10:00:00Z",
                          "2024-01-01 10:00:00+00:00", "2024-01-01T10:00:00+0000", "0000-01-01T10:00:00+00:00",
                          "2024-01-01T10:00:00+24:00", "2024-01-01T10:00:0x+00:00", ""})
    EXPECT_FALSE(app::isIsoTime(bad)) << bad;
  EXPECT_TRUE(app::isIsoTime("2000-02-29T23:59:59-11:30"));
}

}  // namespace
