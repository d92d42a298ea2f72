// Lines for the live region, from the rows the console reports.
#include "web/live_lines.h"

#include "terminal/cp437.h"

namespace web {
namespace {

// Row text up to column `upTo` (0: the whole row), trailing blanks trimmed.
std::string rowText(const terminal::Screen& screen, int row, int upTo = 0) {
  int last = upTo > 0 ? upTo : screen.width;
  while (last > 0 && screen.at(row, last).code == ' ') --last;
  std::string out;
  for (int c = 1; c <= last; ++c) terminal::appendUtf8(out, terminal::pcToUnicode(screen.at(row, c).code));
  return out;
}

}  // namespace

void LiveLines::finish(const std::string& text, int row) {
  std::string line = text;
  if (row == questionRow_) {
    // The question was read already: only what follows it (the answer).
    if (line.compare(0, question_.size(), question_) == 0) {
      line.erase(0, question_.size());
      line.erase(0, line.find_first_not_of(' '));
    }
    questionRow_ = 0;
    question_.clear();
  }
  if (line.find_first_not_of(' ') != std::string::npos) pending_.push_back(line);
}

void LiveLines::rowLeft(const terminal::Screen& screen, int row) {
  if (row >= 1 && row <= terminal::kRows) finish(rowText(screen, row), row);
}

void LiveLines::restored(const terminal::Screen& screen) {
  for (int row = 1; row < screen.cursorRow && row <= terminal::kRows; ++row) finish(rowText(screen, row), row);
}

std::vector<std::string> LiveLines::take(const terminal::Screen& screen, bool final) {
  const int row = screen.cursorRow;
  if (row >= 1 && row <= terminal::kRows) {
    if (final) {
      finish(rowText(screen, row), row);
    } else if (row != questionRow_) {
      // The question is read once; the keys typed after it are not read
      // again at every key, only with the finished line.
      const std::string question = rowText(screen, row, screen.cursorCol - 1);
      if (!question.empty()) {
        pending_.push_back(question);
        questionRow_ = row;
        question_ = question;
      }
    }
  }
  std::vector<std::string> out;
  out.swap(pending_);
  return out;
}

}  // namespace web
