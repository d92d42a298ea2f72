// The operating system's random bytes, which salt the password's hash: as
// many as asked for, past getentropy's limit per call, and fresh each time.
#include <gtest/gtest.h>

#include "host/host.h"

TEST(SystemRandomBytes, GivesAsManyFreshBytesAsAskedFor) {
  app::SystemRandomBytes source;
  EXPECT_EQ(source.draw(0), "");
  const std::string a = source.draw(700), b = source.draw(700);
  EXPECT_EQ(a.size(), 700u);
  EXPECT_EQ(b.size(), 700u);
  EXPECT_NE(a, b);
  EXPECT_NE(a.substr(256, 256), a.substr(0, 256));  // each call's share is new
}
