// The plain backend on pipes: the transcript's lines in order, no escape
// bytes, the line ends of a pipe; a non-blocking keyboard waited for, a
// reader that goes away ending the game, and a wait for a key that ends. On
// a terminal, keys typed before the game started are its first keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "frame/console.h"
#include "terminal/plain.h"

namespace {

// Runs `body` on a console over a PlainTerminal whose stdin holds `input`,
// and returns everything it wrote.
template <typename Body>
std::string transcript(const std::string& input, Body body) {
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(in[1]);
  {
    terminal::PlainTerminal term(in[0], out[1]);
    console::Console con(term);
    try {
      body(con);
    } catch (const console::InputClosed&) {
    }
    term.close(con.screen());
  }
  close(out[1]);
  close(in[0]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  return text;
}

TEST(PlainTranscript, ShowsPromptsAnswersAndRowsInOrder) {
  const std::string text = transcript("12\r\n7\r3\n", [](console::Console& con) {
    con.line("HELLO", 5);
    con.printText("COMMAND:", console::End::None);
    float a = con.readNumber();
    con.printText("NEXT:", console::End::None);
    float b = con.readNumber();
    con.printText("LAST:", console::End::None);
    float c = con.readNumber();
    con.line("SUM", a + b + c);
  });
  EXPECT_EQ(text, "HELLO 5\nCOMMAND:? 12\nNEXT:? 7\nLAST:? 3\nSUM 22\n");
}

// A prompt answered with an empty line, or left when input ends, is written
// once: the blank after "?" was already out before the read.
TEST(PlainTranscript, AnEmptyAnswerDoesNotWriteThePromptTwice) {
  const std::string text = transcript("\n", [](console::Console& con) {
    con.printText("AGAIN:", console::End::None);
    (void)con.readText();
    con.printText("COMMAND:", console::End::None);
    (void)con.readNumber();
  });
  EXPECT_EQ(text, "AGAIN:? \nCOMMAND:? \n");
}

TEST(PlainTranscript, WritesNoEscapeBytesAndEndsAtEndOfInput) {
  const std::string text = transcript("\x1b[31mred\x1b[0m\n", [](console::Console& con) {
    con.setColor(12, 0);
    con.locate(3, 5);
    con.printText("\xc9\xcd\xbb", console::End::None);  // PC box corners
    con.printText("Q:", console::End::None);
    (void)con.readText();
    (void)con.readText();  // input is gone here
  });
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("\u2554\u2550\u2557Q:? red"), std::string::npos);
}

// A keyboard set non-blocking (by another program sharing it) answers EAGAIN
// while no key waits: the game waits for the keys instead of taking that for
// the end of input.
TEST(PlainTranscript, ANonBlockingKeyboardIsWaitedFor) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
  std::thread typist([&] {
    poll(nullptr, 0, 100);
    (void)!write(in[1], "42\n", 3);
    close(in[1]);
  });
  float answer = -1;
  {
    terminal::PlainTerminal term(in[0], out[1]);
    console::Console con(term);
    con.printText("NUMBER:", console::End::None);
    try {
      answer = con.readNumber();
    } catch (const console::InputClosed&) {
    }
    term.close(con.screen());
  }
  typist.join();
  EXPECT_EQ(answer, 42);
  for (int fd : {in[0], out[0], out[1]}) close(fd);
}

// `darkzone --plain` typed at a shell with the first answers right after it:
// the terminal has echoed them, and the game takes them as its first keys.
TEST(PlainTranscript, KeysTypedAtATerminalBeforeTheGameStartsAreItsFirstKeys) {
  int master = -1, slave = -1, out[2];
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(write(master, " 2\r", 3), 3);
  pollfd typed{slave, POLLIN, 0};
  ASSERT_EQ(poll(&typed, 1, 5000), 1);  // the line has reached the terminal's input
  std::vector<terminal::Key> keys;
  {
    terminal::PlainTerminal term(slave, out[1]);
    for (int k = 0; k < 3; ++k)
      if (std::optional<terminal::Key> key = term.readKeyWithin(2000)) keys.push_back(*key);
    term.close(terminal::Screen{});
  }
  EXPECT_EQ(keys, (std::vector<terminal::Key>{terminal::Key::ch(' '), terminal::Key::ch('2'), terminal::Key::enter()}));
  for (int fd : {master, slave, out[0], out[1]}) close(fd);
}

// When the reader of the transcript goes away (`darkzone | head`), the game
// ends at its next read, keys still waiting or not.
TEST(PlainTranscript, AReaderThatGoesAwayEndsTheGame) {
  std::signal(SIGPIPE, SIG_IGN);  // as the game runs: a closed pipe is an error, not a death
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const std::string keys = "1\n2\n3\n";
  ASSERT_EQ(write(in[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  close(out[0]);
  int answered = 0;
  {
    terminal::PlainTerminal term(in[0], out[1]);
    console::Console con(term);
    try {
      for (;; ++answered) {
        con.printText("NUMBER:", console::End::None);
        (void)con.readNumber();
      }
    } catch (const console::InputClosed&) {
    }
    term.close(con.screen());
  }
  EXPECT_EQ(answered, 0);
  for (int fd : {in[0], in[1], out[1]}) close(fd);
}

// A wait with an end (a replay listening for its viewer's keys) gives the
// key that comes in time, and waits out its time once the input has ended,
// where a plain read finds the keyboard gone.
TEST(PlainTranscript, AWaitWithAnEndGivesAKeyOrNothingAndWaitsOutTheEndOfInput) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(write(in[1], "q", 1), 1);
  close(in[1]);
  {
    terminal::PlainTerminal term(in[0], out[1]);
    EXPECT_EQ(term.readKeyWithin(10000), terminal::Key::ch('q'));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(term.readKeyWithin(100), std::nullopt);
    EXPECT_EQ(term.readKeyWithin(100), std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(term.readKey(), terminal::Key::closed());
  }
  for (int fd : {in[0], out[0], out[1]}) close(fd);
}

}  // namespace
