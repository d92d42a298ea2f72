// Turns a stream of input bytes into keys: UTF-8 characters as PC codes,
// line ends, Backspace, and the escape sequences terminals send for function
// and cursor keys. Shared by the plain and curses backends.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "terminal/cp437.h"
#include "terminal/key.h"

namespace terminal {

class KeyDecoder {
 public:
  // Feed one byte; returns a key when the byte completes one.
  std::optional<Key> feed(std::uint8_t byte);
  // No byte came for a while: an Escape still waiting for the rest of a
  // sequence was the Escape key itself; any other unfinished sequence is
  // dropped.
  std::optional<Key> expire();

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction } state_ = State::Ground;
  std::string params_;
  bool afterCr_ = false;
  Utf8Decoder utf8_;
};

}  // namespace terminal
