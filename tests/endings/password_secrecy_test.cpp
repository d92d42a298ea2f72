// The player's password is a secret: typed at a secret question it shows only
// as stars, on the virtual screen and in a plain transcript alike, and the
// game state keeps only its salted hash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "endings/ending_play.h"
#include "terminal/plain.h"

using endings_test::choosePassword;
using endings_test::Play;
using engine::Entry;
using testing_support::TestGame;

TEST(SecretQuestion, EchoesStarsAndBackspaceTakesOneBack) {
  TestGame t;
  t.con.setCapsLock(false);
  t.term.type("Ta,XY\n");        // rejected: a comma outside quotes
  t.term.type("TanXY\b\bgo\n");  // Backspace removes the last character and its star
  t.con.printText("PASSWORD", console::End::None);
  EXPECT_EQ(t.con.readText("", true), "Tango");
  EXPECT_EQ(t.row(1), "PASSWORD? *****");
  EXPECT_EQ(t.row(2), "?Redo from start");
  EXPECT_EQ(t.row(3), "? *****");
  EXPECT_EQ(t.row(4), "");
  EXPECT_EQ(t.con.screen().cursorRow, 4);
  EXPECT_EQ(t.con.screen().cursorCol, 1);
}

TEST(SecretQuestion, SelfDestructScreenShowsOnlyStars) {
  TestGame t;
  testing_support::constructedState(t.s());
  choosePassword(t.s(), "TANGO");
  t.term.type("TANGX\bO\n");
  t.run(Entry::SelfDestruct);
  const std::string screen = t.screenText();
  EXPECT_NE(screen.find("SECRET PASSWORD:? *****\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("TANG"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" ** ENTROPY OF PATHFINDER MAXIMIZED"), std::string::npos) << screen;
}

namespace {

// A temporary file, removed again at the end of the test.
struct TempFile {
  int fd = -1;
  std::string path;
  TempFile() {
    char name[] = "/tmp/darkzone-secret-XXXXXX";
    fd = mkstemp(name);
    path = name;
  }
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    ::unlink(path.c_str());
  }
  std::string contents() const {
    std::string out;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }
};

}  // namespace

TEST(SecretQuestion, PlainTranscriptHoldsNoPasswordText) {
  // At the self-destruct: a wrong entry, then the right one mended with
  // Backspace (DEL) and ended by CR LF.
  const std::string destruct = "6\nAPPLES\n6\r\nORANGEZ\x7fS\r\n";
  struct Case {
    const char* name;
    bool wholeGame;  // from the start, the password chosen at its question
    std::string typed;
  };
  const Case cases[] = {
      {"constructed mid-game", false, destruct},
      {"whole game", true, " 2\noranges\nN\n" + destruct},  // Caps Lock makes it ORANGES
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile keys, transcript;
    ASSERT_GE(keys.fd, 0);
    ASSERT_GE(transcript.fd, 0);
    ASSERT_EQ(::write(keys.fd, c.typed.data(), c.typed.size()), static_cast<ssize_t>(c.typed.size()));
    ::lseek(keys.fd, 0, SEEK_SET);
    {
      terminal::PlainTerminal term(keys.fd, transcript.fd);
      console::Console con(term);
      testing_support::FixedClock clock;
      testing_support::MemoryDocs docs;
      app::SystemRandomBytes saltSource;
      engine::Game game(con, clock, docs, saltSource);
      game.seedOverride = 1;
      if (!c.wholeGame) {
        testing_support::constructedState(game.s);
        choosePassword(game.s, "ORANGES");
      }
      engine::runGame(game, c.wholeGame ? Entry::StartUp : Entry::CommandInput);
      term.close(con.screen());
    }
    const std::string out = transcript.contents();
    if (c.wholeGame) {
      EXPECT_NE(out.find("PLEASE ENTER YOUR SECRET PASSWORD:? *******\n"), std::string::npos) << out;
    }
    EXPECT_NE(out.find("SECRET PASSWORD:? ******\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SERIES ENTER-BLITZ TERMINATED."), std::string::npos) << out;
    EXPECT_NE(out.find("SECRET PASSWORD:? *******\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" ** ENTROPY OF PATHFINDER MAXIMIZED"), std::string::npos) << out;
    for (const char* secret : {"APPLE", "ORANGE", "orange", "PPLE", "RANG", "rang"})
      EXPECT_EQ(out.find(secret), std::string::npos) << secret << "\n" << out;
  }
}

TEST(SecretQuestion, TheGameStateKeepsOnlyTheSaltedHash) {
  TestGame t;
  testing_support::queueStartOfGame(t, 2, "SWORDFISH");
  t.run();  // the keyboard goes at the first prompt
  const engine::GameState& s = t.s();
  EXPECT_TRUE(engine::passwordMatches(s, "SWORDFISH"));
  const std::string bytes(reinterpret_cast<const char*>(&s), sizeof s);
  EXPECT_EQ(bytes.find("SWORDFISH"), std::string::npos);
  EXPECT_EQ(s.passwordSalt.find("SWORDFISH"), std::string::npos);
  EXPECT_EQ(s.passwordHash.find("SWORDFISH"), std::string::npos);
}
