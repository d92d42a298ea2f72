// The browser backend: presents the virtual screen to the page's cell grid and
// waits for the page's next key. It knows the page only through web::Page, so
// it builds and is tested natively like the other backends.
#pragma once
#include <array>
#include <cstdint>

#include "terminal/terminal.h"
#include "web/page.h"
#include "web/page_frame.h"

namespace web {

class BrowserTerminal : public terminal::Terminal {
 public:
  explicit BrowserTerminal(Page& page) : page_(page) {}

  void present(const terminal::Screen& screen) override;
  terminal::Key readKey() override;
  void close(const terminal::Screen& screen) override;

 private:
  Page& page_;
  std::array<std::uint32_t, kRows * kCols> cells_{};
};

}  // namespace web
