// Whole games played from the title on the scripted backend, one folder of
// tests/data/games per case, named after the behaviour it shows: `setup` (the
// seed), `keys` (the typed lines, in the recorded games' keys format) and
// `screen`, the 25 rows the game shows when the keys have run out, then a
// line "colours" and the colours of each row as runs ("9x20 12x60", a "b"
// after a blinking colour).
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/recorded_game.h"
#include "support/test_game.h"

namespace {

namespace ts = testing_support;

const std::string kFolder = DARKZONE_SOURCE_DIR "/tests/data/games";

std::vector<std::string> cases() {
  std::vector<std::string> names;
  if (DIR* d = opendir(kFolder.c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The screen as the `screen` file holds it.
std::string shownScreen(const ts::TestGame& t) {
  std::string out = t.screenText() + "\ncolours\n";
  for (int r = 1; r <= terminal::kRows; ++r) out += t.colours(r) + "\n";
  return out;
}

class WholeGame : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeGame, ShowsItsScreenWhenTheKeysRunOut) {
  const std::string dir = kFolder + "/" + GetParam();
  const std::string setup = ts::readWholeFile(dir + "/setup");
  ASSERT_EQ(setup.rfind("seed ", 0), 0u) << "setup: " << setup;
  ts::TestGame t;
  t.game.seedOverride = static_cast<std::uint16_t>(std::stoul(setup.substr(5)));
  for (const terminal::Key& k : ts::decodeKeys(ts::readWholeFile(dir + "/keys"))) t.term.push(k);
  t.run();
  EXPECT_EQ(shownScreen(t), ts::readWholeFile(dir + "/screen"));
}

INSTANTIATE_TEST_SUITE_P(Games, WholeGame, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
