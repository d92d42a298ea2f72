// The real web page, reached through emscripten: each call goes to the page
// script's game object (web/page.js), and the key read suspends the game
// through ASYNCIFY so the page stays live while the game waits.
#pragma once
#include "web/page.h"

namespace web {

class EmscriptenPage : public Page {
 public:
  void present(const std::uint32_t* cells, int cursorRow, int cursorCol, bool cursorVisible) override;
  std::string nextKey() override;
  void closed() override;
  void failed(const std::string& message) override;
};

}  // namespace web
