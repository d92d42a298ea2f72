// base64url as links and other programs read it (RFC 4648, without
// padding), and only the one text for each run of bytes.
#include "common/base64url.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Url, WritesTheStandardTextAndReadsOnlyThat) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"f", "Zg"},
      {"fo", "Zm8"},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg"},
      {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF\xBF", "-_-_"},
      {std::string("\0\0", 2), "AAA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(common::toBase64Url(c.bytes), c.text);
    EXPECT_EQ(common::fromBase64Url(c.text), c.bytes) << c.text;
  }
  // Leftover bits that are not zero, a length no bytes give, padding, and
  // the characters of the other base64.
  for (const char* text : {"Zh", "Zm9", "Zm9vY", "Zg==", "+/+/", "Zm 9v"})
    EXPECT_FALSE(common::fromBase64Url(text)) << text;
}

}  // namespace
