// Whole games through the plain backend, compared with golden transcripts in
// tests/data/transcripts: the screens redrawn in place (the maps of commands
// 15 and 99, the command menu of 98, the instructions' pages) appear once per
// read, each row once in its final form. Set DARKZONE_UPDATE_GOLDEN=1 to
// write the transcripts anew after a deliberate change, then read the diff.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "support/recorded_game.h"
#include "support/test_game.h"
#include "terminal/plain.h"

namespace {

const std::string kFolder = DARKZONE_SOURCE_DIR "/tests/data/transcripts/";

// The transcript of a whole game with seed 7, played with `keys` (the game
// ends where they do) and `document` as its instructions.
std::string playedTranscript(const std::string& keys, const std::vector<std::string>& document) {
  int in[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(write(in[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  close(in[1]);
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  {
    terminal::PlainTerminal term(in[0], fileno(out));
    console::Console con(term);
    testing_support::FixedClock clock;
    testing_support::MemoryDocs docs;
    docs.lines = document;
    app::FixedRandomBytes salt;
    engine::Game game(con, clock, docs, salt);
    game.seedOverride = 7;
    engine::runGame(game);
    term.close(con.screen());
  }
  close(in[0]);
  std::string text;
  std::rewind(out);
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  return text;
}

void expectGolden(const std::string& name, const std::string& actual) {
  const std::string path = kFolder + name;
  if (std::getenv("DARKZONE_UPDATE_GOLDEN")) testing_support::writeWholeFile(path, actual);
  EXPECT_EQ(actual, testing_support::readWholeFile(path)) << name;
}

// A document of two and a half pages, then its end marker.
std::vector<std::string> threePageDocument() {
  std::vector<std::string> lines;
  for (int k = 1; k <= 50; ++k) lines.push_back("INSTRUCTIONS LINE " + std::to_string(k));
  lines.push_back("#*TERN*#");
  return lines;
}

// The title, the orders, the instructions' pages, the chart (15) twice
// around the menu (98) and the true galaxy map (99), then self-destruct and
// the farewell.
TEST(GoldenTranscript, MapsMenuAndInstructionsShowEachRowOnce) {
  const std::string keys = " 2\nPW\nY\n\n\n\n15\n98\n99\n15\n6\nPW\nN\n";
  expectGolden("maps_menu_instructions.txt", playedTranscript(keys, threePageDocument()));
}

}  // namespace
