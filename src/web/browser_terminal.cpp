// The browser backend: the packed cells go to the page, the page's key names
// come back as the console's keys, and the output lines go to the live region.
#include "web/browser_terminal.h"

#include "terminal/cp437.h"

namespace web {
namespace {

std::string utf8(const std::string& pcText) {
  std::string out;
  for (unsigned char c : pcText) terminal::appendUtf8(out, terminal::pcToUnicode(c));
  return out;
}

}  // namespace

void BrowserTerminal::draw(const terminal::Screen& screen) {
  const PageFrame frame = pageFrame(screen);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) cells_[r * kCols + c] = packCell(frame.cells[r][c]);
  page_.present(cells_.data(), frame.cursorRow, frame.cursorCol, frame.cursorVisible);
}

// A continued game's screen is read from the top, down to the prompt.
void BrowserTerminal::restored(const terminal::Screen& screen) {
  transcript_.note(screen, terminal::ScreenChange::cleared());
}

void BrowserTerminal::announceNewLines(const terminal::Screen& screen, bool final) {
  if (final) transcript_.atExit(screen);
  else transcript_.atRead(screen);
  transcriptLines_.add(transcript_.take());
  std::vector<std::string> finished;
  for (const std::string& line : transcriptLines_.takeFinished()) finished.push_back(utf8(line));
  const std::vector<std::string> lines = lines_.take(finished, final ? std::string() : utf8(transcriptLines_.open()));
  if (!lines.empty()) page_.announce(lines);
}

// The console presents the screen before every read of the keyboard.
void BrowserTerminal::present(const terminal::Screen& screen) {
  draw(screen);
  announceNewLines(screen, false);
}

terminal::Key BrowserTerminal::readKey() { return keyFromPage(page_.nextKey()); }

// The page's keyboard never closes, so a wait ends with a key or in time.
std::optional<terminal::Key> BrowserTerminal::readKeyWithin(int milliseconds) {
  const std::optional<std::string> name = page_.nextKeyWithin(milliseconds);
  if (!name) return std::nullopt;
  return keyFromPage(*name);
}

void BrowserTerminal::close(const terminal::Screen& screen) {
  draw(screen);
  announceNewLines(screen, true);
  page_.closed();
}

}  // namespace web
