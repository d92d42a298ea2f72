// The real web page, reached through emscripten: each call goes to the page
// script's game object, and the waits (for a key, for the page to pick the
// game to continue) suspend the game through ASYNCIFY, so the page stays
// live meanwhile. The page also calls in while the game waits, to have the
// captain's log listed (darkzone_show_log) and a game of it shared
// (darkzone_share).
#pragma once
#include "web/page.h"

namespace web {

class EmscriptenPage : public Page {
 public:
  void present(const std::uint32_t* cells, int cursorRow, int cursorCol, bool cursorVisible) override;
  std::string nextKey() override;
  std::optional<std::string> nextKeyWithin(int milliseconds) override;
  void announce(const std::vector<std::string>& lines) override;
  std::string savedGame(std::uint32_t newestFormat) override;
  void store(const std::string& save, const SaveSummary& summary) override;
  void refused(const std::string& why) override;
  void gameEnded() override;
  std::string gameId() override;
  std::string storedLog() override;
  bool keepLog(const std::string& text) override;
  void logNotKept() override;
  void showLog(const app::Listing& listing, std::size_t skipped, const std::vector<std::size_t>& shareable) override;
  void shareOffered(const std::string& code, const std::string& resultLine) override;
  void shareRefused(const std::string& why) override;
  void replayStarts(const std::string& otherRelease, bool otherDocument) override;
  void replayEnded(bool stopped, bool asRecorded) override;
  void replayRefused(const std::string& why) override;
  void halt() override;
  void closed() override;
  void failed(const std::string& message) override;
};

}  // namespace web
