// The browser backend: presents the virtual screen to the page's cell grid,
// hands the page the new lines of output for its live region, and waits for
// the page's next key. It knows the page only through web::Page, so it
// builds and is tested natively like the other backends.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/terminal.h"
#include "web/live_lines.h"
#include "web/page.h"
#include "web/page_frame.h"

namespace web {

class BrowserTerminal : public terminal::Terminal {
 public:
  explicit BrowserTerminal(Page& page) : page_(page) {}

  void present(const terminal::Screen& screen) override;
  void rowLeft(const terminal::Screen& screen, int row) override;
  terminal::Key readKey() override;
  void restored(const terminal::Screen& screen) override;
  void close(const terminal::Screen& screen) override;

 private:
  void draw(const terminal::Screen& screen);
  // The one place the live region is fed from: the output lines since the
  // last read of the keyboard, and the question being answered.
  void announceNewLines(const terminal::Screen& screen, bool final);

  Page& page_;
  std::vector<std::string> finished_;  // rows the cursor has left since the last read
  LiveLines lines_;
  std::array<std::uint32_t, kRows * kCols> cells_{};
};

}  // namespace web
