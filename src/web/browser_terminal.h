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
#include "terminal/transcript.h"
#include "web/live_lines.h"
#include "web/page.h"
#include "web/page_frame.h"

namespace web {

class BrowserTerminal : public terminal::Terminal {
 public:
  explicit BrowserTerminal(Page& page) : page_(page) {}

  void present(const terminal::Screen& screen) override;
  void changed(const terminal::Screen& screen, terminal::ScreenChange change) override {
    transcript_.note(screen, change);
  }
  terminal::Key readKey() override;
  std::optional<terminal::Key> readKeyWithin(int milliseconds) override;
  void restored(const terminal::Screen& screen) override;
  void close(const terminal::Screen& screen) override;

 private:
  void draw(const terminal::Screen& screen);
  // The one place the live region is fed from: the transcript's lines since
  // the last read of the keyboard (the plain transcript's rule, each row once
  // in its final form), and the question being answered.
  void announceNewLines(const terminal::Screen& screen, bool final);

  Page& page_;
  terminal::Transcript transcript_{true};  // a typed answer can be taken back in the region
  terminal::TranscriptLines transcriptLines_;
  LiveLines lines_;
  std::array<std::uint32_t, kRows * kCols> cells_{};
};

}  // namespace web
