// DARKZONE_SEED: one to five digits up to 65535 fix the seed; anything else
// set in it is refused.
#include <gtest/gtest.h>

#include "app/host.h"

namespace {

TEST(SeedSetting, AcceptsOneToFiveDigitsUpTo65535AndRefusesTheRest) {
  struct Case {
    const char* value;
    bool error;
    int seed;  // -1: no seed
  } cases[] = {
      {nullptr, false, -1}, {"0", false, 0},    {"7", false, 7},        {"00042", false, 42},
      {"65535", false, 65535}, {"65536", true, -1}, {"99999", true, -1}, {"123456", true, -1},
      {"", true, -1},       {" 1", true, -1},   {"1 ", true, -1},       {"-1", true, -1},
      {"+1", true, -1},     {"1e3", true, -1},  {"0x10", true, -1},
  };
  for (const Case& c : cases) {
    const app::Result<std::optional<std::uint16_t>> s = app::parseSeed(c.value);
    const char* label = c.value ? c.value : "(unset)";
    ASSERT_EQ(!s, c.error) << label;
    if (c.error) continue;
    if (c.seed < 0) {
      EXPECT_FALSE(s->has_value()) << label;
    } else {
      ASSERT_TRUE(s->has_value()) << label;
      EXPECT_EQ(**s, c.seed) << label;
    }
  }
}

}  // namespace
