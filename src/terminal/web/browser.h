// The browser backend: presents the virtual screen to the page's cell grid and
// waits for the page's next key. Built only with emscripten; the wait suspends
// the game through ASYNCIFY, so the page stays live while the game blocks.
#pragma once
#include <array>
#include <cstdint>

#include "terminal/terminal.h"

namespace terminal {

class BrowserTerminal : public Terminal {
 public:
  void present(const Screen& screen) override;
  Key readKey() override;
  void close(const Screen& screen) override;

 private:
  std::array<std::uint32_t, kRows * kCols> cells_{};
};

}  // namespace terminal
