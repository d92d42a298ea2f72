// DARKZONE_SEED: one to five digits up to 65535 fix the seed; anything else
// set in it is refused. --daily seeds from the date.
#include <gtest/gtest.h>

#include <ctime>

#include "host/calendar.h"
#include "host/host.h"
#include "support/program_in_pty.h"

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

namespace {

// The real program through a pipe: --daily plays the galaxy whose seed is
// today's day number (UTC), whatever DARKZONE_SEED says, as --seed with that
// number does.
TEST(SeedSetting, DailyPlaysTheGalaxyOfTheDay) {
  app_test::TempDir state;
  const std::string keys = " 2\nPW\nN\n2\n99\n";
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::uint16_t today = app::dailySeed(std::time(nullptr));
    const app_test::Piped daily = app_test::runPiped(state.path, {"--daily"}, keys);
    const app_test::Piped seeded = app_test::runPiped(state.path, {"--seed", std::to_string(today)}, keys);
    const app_test::Piped other = app_test::runPiped(state.path, {"--seed", std::to_string(today ^ 1)}, keys);
    if (app::dailySeed(std::time(nullptr)) != today) continue;  // midnight came meanwhile
    EXPECT_EQ(daily.status, 0) << daily.err;
    EXPECT_EQ(daily.err, "");
    EXPECT_NE(daily.out.find("COMMAND:"), std::string::npos) << daily.out;
    EXPECT_EQ(daily.out, seeded.out);
    EXPECT_NE(daily.out, other.out);
    return;
  }
  FAIL() << "the date kept changing";
}

}  // namespace
