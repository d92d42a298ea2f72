// What the game asks of the web page it runs in: draw the cells, wait for the
// next key, and say when the game is over or cannot start. The browser build
// reaches the real page through emscripten (emscripten_page.cpp); native
// tests stand in a page of their own.
#pragma once
#include <cstdint>
#include <string>

namespace web {

class Page {
 public:
  virtual ~Page() = default;

  // Draw kRows x kCols cells packed by packCell, row after row, and the
  // cursor at its 1-based page position.
  virtual void present(const std::uint32_t* cells, int cursorRow, int cursorCol, bool cursorVisible) = 0;

  // Wait for the page's next key and return its name as the browser names
  // it (KeyboardEvent.key: "a", "Enter", "F7", ...). The page stays live
  // while the game waits.
  virtual std::string nextKey() = 0;

  // The game is over: the page takes no more keys.
  virtual void closed() = 0;

  // The game cannot start; `message` is one sentence for the player.
  virtual void failed(const std::string& message) = 0;
};

}  // namespace web
