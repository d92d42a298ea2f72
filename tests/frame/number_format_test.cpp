// The game's number format and fixed-width fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/console.h"

namespace {

struct Case {
  float value;
  const char* written;
};

TEST(NumberFormat, WritesEveryRowOfTheTable) {
  // At most seven significant digits are written, with a blank or minus in front and a blank
  // behind. The exponent form takes over when plain digits would not hold the value: 1e-7 fits
  // seven decimals, but 0.012345678 does not. The literal 9999999.5f is already 10000000, because
  // floats of that size are 1 apart.
  const Case cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {5000.0f, " 5000 "},
      {-1.0f, "-1 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {2345.5f, " 2345.5 "},
      {0.001f, " .001 "},
      {1e-7f, " .0000001 "},
      {1e7f, " 1E+07 "},
      {0.012345678f, " 1.234568E-02 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "},
      {100000000.0f, " 1E+08 "},
      {4999.0625f, " 4999.063 "},   // an exact tie rounds away from zero
      {1.0078125f, " 1.007813 "},
      {12345665.0f, " 1.234567E+07 "},
      {-4440.0f, "-4440 "},
      {9.899495f, " 9.899495 "},
      {2009.9f, " 2009.9 "},
      {9999999.5f, " 1E+07 "},
      {3.4028235e38f, " 3.402823E+38 "},
      {1e-10f, " 1E-10 "},
  };
  for (const Case& c : cases) EXPECT_EQ(console::formatNumber(c.value), c.written) << c.value;
}

// The fast integer path and the exact printf expansion agree on every value.
TEST(NumberFormat, FastDigitsMatchTheExactExpansion) {
  // A fixed start makes the sequence the same on every run, and the bits printed on failure
  // identify the value.
  std::uint32_t bits = 12345;
  for (int k = 0; k < 200000; ++k) {
    bits = bits * 1664525u + 1013904223u;
    float x;
    std::memcpy(&x, &bits, sizeof x);
    // Random bit patterns include infinities and NaNs, which have no digits to compare.
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(console::formatNumber(x), console::formatNumberReference(x)) << bits;
  }
  // Random bits spread over all exponents, so few land in the range written without one; this
  // sweep fills it.
  for (float x = 0.0001f; x < 100000.0f; x = x * 1.01f + 0.0003f)
    ASSERT_EQ(console::formatNumber(x), console::formatNumberReference(x)) << x;
  // Whole numbers take a short cut of their own.
  for (float x = -20000.0f; x <= 20000.0f; x += 1.0f)
    ASSERT_EQ(console::formatNumber(x), console::formatNumberReference(x)) << x;
  // These lie around the change from seven digits to eight, and at 2^24, past which floats skip
  // whole numbers.
  for (float x : {9999999.0f, 10000000.0f, 1234567.0f, 16777216.0f, -9999999.0f, 100000000.0f})
    ASSERT_EQ(console::formatNumber(x), console::formatNumberReference(x)) << x;
}

TEST(NumberFormat, FixedWidthFieldsRoundAndOverflowWithPercent) {
  EXPECT_EQ(console::formatUsing("###", 5), "  5");
  EXPECT_EQ(console::formatUsing("###", 999), "999");
  EXPECT_EQ(console::formatUsing("###", 1000), "%1000");
  EXPECT_EQ(console::formatUsing("###", 2.5f), "  3");
  EXPECT_EQ(console::formatUsing("###", -2.5f), " -3");
  // The minus sign takes a place, so -100 needs four and overflows a field of three.
  EXPECT_EQ(console::formatUsing("###", -100), "%-100");
  EXPECT_EQ(console::formatUsing("#", 7), "7");
  EXPECT_EQ(console::formatUsing("#", 12), "%12");
  EXPECT_EQ(console::formatUsing("###", 0.4f), "  0");
  // Rounding gives minus zero, which must print without its sign.
  EXPECT_EQ(console::formatUsing("###", -0.4f), "  0");
}

// Whole numbers take a shortcut past printf; both ways must print alike, on
// both sides of where the shortcut ends.
TEST(NumberFormat, FixedWidthFieldsMatchPrintfAcrossTheRange) {
  auto viaPrintf = [](float x) {
    char buf[64];
    // std::round takes halves away from zero, where printf alone would turn 2.5 into 2. Adding 0.0
    // turns minus zero into zero.
    std::snprintf(buf, sizeof buf, "%.0f", std::round(static_cast<double>(x)) + 0.0);
    return std::string(buf);
  };
  for (float x = 0.3f; x < 1e30f; x = x * 1.7f + 0.5f) {
    for (float v : {x, -x}) {
      const std::string want = viaPrintf(v);
      const std::string got = console::formatUsing("#", v);
      // The field holds one character, so even -1 overflows and becomes "%-1".
      ASSERT_EQ(got, want.size() > 1 ? "%" + want : want) << v;
    }
  }
}

}  // namespace
