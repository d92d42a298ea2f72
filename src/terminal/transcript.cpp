// The transcript of the virtual screen. A row's "dirty" flag says it was drawn
// on or cleared since it was last written; the open question is the row that
// held the cursor at a read, written up to the cursor and continued by the
// echo until its line ends.
#include "terminal/transcript.h"

#include <algorithm>

namespace terminal {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// True when the row's text `now` only adds to what was written of it: more
// characters, or fewer only by blanks written past its end ("? " before an
// empty answer, trimmed from the row).
bool onlyAdds(const std::string& now, const std::string& given) {
  return startsWith(now, given) ||
         (startsWith(given, now) && given.find_first_not_of(' ', now.size()) == std::string::npos);
}

std::size_t commonPrefix(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

// The codes of columns 1 to `upToCol` of `row` as they stand; with `upToCol`
// 0 the whole row, trailing blanks trimmed.
Transcript::Text Transcript::rowText(const Screen& screen, int row, int upToCol) {
  int last = upToCol > 0 ? std::min(upToCol, screen.width) : screen.width;
  if (upToCol <= 0)
    while (last > 0 && screen.at(row, last).code == ' ') --last;
  Text text;
  text.reserve(static_cast<std::size_t>(last));
  for (int c = 1; c <= last; ++c) text += static_cast<char>(screen.at(row, c).code);
  return text;
}

void Transcript::emit(int erase, const Text& text, bool endsLine) {
  out_.push_back(TranscriptPiece{erase, text, endsLine});
}

// A whole row, in its final form. A blank one waits until another row is
// written after it, so blank rows appear only between written rows.
void Transcript::writeRow(const Screen& screen, int row) {
  if (questionRow_ != 0 && questionRow_ != row) closeQuestion(screen);
  dirty_[static_cast<std::size_t>(row)] = false;
  const Text text = rowText(screen, row, 0);
  if (text.empty()) {
    if (wroteSinceRead_) ++heldBlanks_;
    return;
  }
  for (; heldBlanks_ > 0; --heldBlanks_) emit(0, {}, true);
  emit(0, text, true);
  wroteSinceRead_ = true;
}

// The row holding the cursor at a read is the question: written up to the
// cursor, its line left open for the echo.
void Transcript::openQuestion(const Screen& screen) {
  const int row = screen.cursorRow;
  dirty_[static_cast<std::size_t>(row)] = false;
  const Text now = rowText(screen, row, screen.cursorCol - 1);
  if (now.empty()) return;
  for (; heldBlanks_ > 0; --heldBlanks_) emit(0, {}, true);
  emit(0, now, false);
  questionRow_ = row;
  given_ = now;
}

// The echo of typed keys continues the open line. Backspace takes characters
// back where the output can; elsewhere the line waits for its end.
void Transcript::continueQuestion(const Text& now) {
  if (startsWith(now, given_)) {
    if (now.size() > given_.size()) emit(0, now.substr(given_.size()), false);
    given_ = now;
  } else if (canErase_) {
    const std::size_t keep = commonPrefix(now, given_);
    emit(static_cast<int>(given_.size() - keep), now.substr(keep), false);
    given_ = now;
  }
}

// The open line ends: with the rest of `last` (the row as its line ends) when
// that only adds to what was written, else as it stands, and then `last`
// again whole where the output cannot take characters back.
void Transcript::endQuestion(const Text* last) {
  if (last == nullptr || onlyAdds(*last, given_)) {
    emit(0, last != nullptr && last->size() > given_.size() ? last->substr(given_.size()) : Text(), true);
  } else if (canErase_) {
    const std::size_t keep = commonPrefix(*last, given_);
    emit(static_cast<int>(given_.size() - keep), last->substr(keep), true);
  } else {
    emit(0, {}, true);
    emit(0, *last, true);
  }
  questionRow_ = 0;
  given_.clear();
  wroteSinceRead_ = true;
}

// The open line ends away from a line break (the cursor has gone elsewhere,
// its row scrolls away, the game ends). If the row was drawn on since and
// only adds to what was written, the rest follows; otherwise the line ends as
// it stands and the row, still dirty, is written again whole in its turn.
void Transcript::closeQuestion(const Screen& screen) {
  const auto row = static_cast<std::size_t>(questionRow_);
  if (!dirty_[row]) {
    endQuestion(nullptr);
    return;
  }
  const Text full = rowText(screen, questionRow_, 0);
  if (onlyAdds(full, given_)) {
    endQuestion(&full);
    dirty_[row] = false;
  } else {
    endQuestion(nullptr);
  }
}

void Transcript::note(const Screen& screen, ScreenChange change) {
  switch (change.kind) {
    case ScreenChange::Kind::Drawn:
      if (change.row >= 1 && change.row <= kRows) dirty_[static_cast<std::size_t>(change.row)] = true;
      break;
    case ScreenChange::Kind::LineEnd:
      if (change.row < 1 || change.row > kRows) break;
      if (change.row == questionRow_) {
        // Enter, or the echo running past the last column: the answer's line
        // ends where the cursor stands.
        const Text now = rowText(screen, change.row, screen.cursorCol - 1);
        endQuestion(&now);
        dirty_[static_cast<std::size_t>(change.row)] = false;
      } else {
        dirty_[static_cast<std::size_t>(change.row)] = true;  // a line was printed there, if an empty one
      }
      break;
    case ScreenChange::Kind::Scrolling:
      if (questionRow_ == 1) closeQuestion(screen);
      if (dirty_[1]) writeRow(screen, 1);
      // The scroll carries each row's state with the row; the new bottom row
      // is not a change.
      std::copy(dirty_.begin() + 2, dirty_.begin() + 25, dirty_.begin() + 1);
      dirty_[24] = false;
      if (questionRow_ >= 2 && questionRow_ <= 24) --questionRow_;
      break;
    case ScreenChange::Kind::Cleared:
      if (questionRow_ != 0) endQuestion(nullptr);  // the question is wiped away
      dirty_.fill(true);
      break;
  }
}

void Transcript::endBatch() {
  heldBlanks_ = 0;
  wroteSinceRead_ = false;
}

// Every row changed since the last read, top to bottom, and the question in
// its place. Rows below it that were drawn on (rare: the game asks its
// questions below what it has drawn) go out before it, since its line stays
// open for the echo; blank ones there are simply below the question.
void Transcript::atRead(const Screen& screen) {
  const int cursor = screen.cursorRow;
  if (questionRow_ != 0 && questionRow_ != cursor) closeQuestion(screen);
  for (int row = 1; row < cursor; ++row)
    if (dirty_[static_cast<std::size_t>(row)]) writeRow(screen, row);
  bool below = false;
  for (int row = cursor + 1; row <= kRows && !below; ++row)
    below = dirty_[static_cast<std::size_t>(row)] && !rowText(screen, row, 0).empty();
  for (int row = cursor + 1; row <= kRows; ++row) {
    if (!dirty_[static_cast<std::size_t>(row)]) continue;
    if (below) writeRow(screen, row);
    else dirty_[static_cast<std::size_t>(row)] = false;
  }
  if (below) heldBlanks_ = 0;
  if (questionRow_ == cursor) {
    const Text now = rowText(screen, cursor, screen.cursorCol - 1);
    continueQuestion(now);
    // An edit the output could not take back is written when the line ends.
    dirty_[static_cast<std::size_t>(cursor)] = given_ != now;
  } else if (dirty_[static_cast<std::size_t>(cursor)]) {
    openQuestion(screen);
  }
  endBatch();
}

void Transcript::atExit(const Screen& screen) {
  if (questionRow_ != 0) closeQuestion(screen);
  for (int row = 1; row <= kRows; ++row)
    if (dirty_[static_cast<std::size_t>(row)]) writeRow(screen, row);
  endBatch();
}

void Transcript::repeatQuestion() {
  if (questionRow_ == 0) return;
  emit(0, {}, true);
  emit(0, given_, false);
}

std::vector<TranscriptPiece> Transcript::take() {
  std::vector<TranscriptPiece> pieces;
  pieces.swap(out_);
  return pieces;
}

void TranscriptLines::add(const std::vector<TranscriptPiece>& pieces) {
  for (const TranscriptPiece& p : pieces) {
    open_.resize(open_.size() > static_cast<std::size_t>(p.erase) ? open_.size() - static_cast<std::size_t>(p.erase) : 0);
    open_ += p.text;
    if (p.endsLine) {
      finished_.push_back(open_);
      open_.clear();
    }
  }
}

}  // namespace terminal
