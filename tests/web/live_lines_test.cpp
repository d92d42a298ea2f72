// The lines the page's live region reads out: each new row once, the
// question the game waits at once, the typed answer with its finished line,
// no blank lines, and a continued game's screen first.
#include "web/live_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "web/browser_game.h"

namespace {

using web_test::BrowserGame;

// What was read out, without the blanks the lines start with (a screen
// reader passes over them).
std::vector<std::string> spoken(const BrowserGame& b) {
  std::vector<std::string> out;
  for (const std::string& line : b.page.spoken) out.push_back(line.substr(line.find_first_not_of(' ')));
  return out;
}

// The same from the first line that equals `from` on.
std::vector<std::string> spokenFrom(const BrowserGame& b, const std::string& from) {
  const std::vector<std::string> all = spoken(b);
  const auto first = std::find(all.begin(), all.end(), from);
  return {first, all.end()};
}

TEST(LiveLines, ACommandReadsItsOutputAndTheNextQuestionOnce) {
  BrowserGame b;
  b.queueStart();
  b.page.line("14");  // the ship's position
  b.play();
  const std::vector<std::string> expected = {
      "COMMAND:?", "14", "CURRENT POSITION: QUADRANT 5 - 2  SECTOR 1 - 7 .", "COMMAND:?",
  };
  const std::vector<std::string> lines = spoken(b);
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
            expected);
  for (const std::string& line : b.page.spoken) EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "a blank line";
}

TEST(LiveLines, TypedKeysAreReadWithTheFinishedLineOnly) {
  BrowserGame b;
  b.queueStart();
  for (const char* key : {"1", "4", "Backspace", "5", "Enter"}) b.page.keys.push_back(key);  // damage report
  b.play();
  const std::vector<std::string> lines = spokenFrom(b, "COMMAND:?");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "15");
}

TEST(LiveLines, AContinuedGameReadsTheScreenItComesBackTo) {
  BrowserGame first;
  first.queueStart();
  first.play();
  BrowserGame b;
  b.page.toContinue = first.page.stored;
  b.play();
  const std::vector<std::string> lines = spoken(b);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "COMMAND:?");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "DO YOU NEED FURTHER INSTRUCTIONS ? N"), lines.end());
}

}  // namespace
