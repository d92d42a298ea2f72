// The manual page as man lays it out: an option, a replay link or a path is
// read off the page and typed, so no word of it is split across two lines
// by a hyphenation hyphen ("--re-" then "play", "#re-" then "play=CODE").
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The page laid out `width` columns wide by groff, as man does; with
// `hyphenate` off every word stays whole, whatever the page asks for.
std::string laidOut(int width, bool hyphenate) {
  const std::string command = std::string("groff -man -Tascii -P-cbu -rLL=") + std::to_string(width) + "n" +
                              (hyphenate ? "" : " -rHY=0") + " '" DARKZONE_SOURCE_DIR "/man/darkzone.6' 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

TEST(ManualPage, NoWordIsHyphenatedAtAnyWidth) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  for (int width : {60, 66, 70, 78, 80, 90, 100, 120}) {
    SCOPED_TRACE("width " + std::to_string(width));
    const std::string page = laidOut(width, true);
    ASSERT_NE(page.find("--share N"), std::string::npos) << "groff did not lay the page out";
    EXPECT_EQ(page, laidOut(width, false));
  }
}

}  // namespace
