// The transcript of the virtual screen: the rows the game draws, turned into
// output lines a reader can follow from top to bottom, each row once in its
// final form. The console reports what it does to the screen; at every key
// read (and at the end) the transcript writes each row drawn on or cleared
// since the last read, and the question row up to the cursor, which the echo
// of typed keys then continues. The plain backend writes these lines to its
// output; anything else that needs a readable account of the screen (the
// browser's live region, test recorders) uses the same class.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "terminal/screen.h"

namespace terminal {

// One step of the transcript's output, in PC character codes: take back
// `erase` characters of the line being written (Backspace at a question, where
// the output can take characters back), add `text` to it, and end the line
// if `endsLine`.
struct TranscriptPiece {
  int erase = 0;
  std::string text;
  bool endsLine = false;
  bool operator==(const TranscriptPiece&) const = default;
};

class Transcript {
 public:
  // `canErase`: the output can take characters back (a terminal does, a pipe
  // or a file does not). Where it cannot, an answer edited with Backspace is
  // written again whole once Enter ends it.
  explicit Transcript(bool canErase = false) : canErase_(canErase) {}

  // What the console just did to `screen`.
  void note(const Screen& screen, ScreenChange change);
  // The game is about to read a key.
  void atRead(const Screen& screen);
  // The game is over: whatever has not been written yet is written in full.
  void atExit(const Screen& screen);
  // The output was interrupted (the game was stopped and continued): the
  // open question is written again on a line of its own.
  void repeatQuestion();

  // The output since the last call, in order.
  std::vector<TranscriptPiece> take();

 private:
  using Text = std::string;  // PC character codes, one per byte

  static Text rowText(const Screen& screen, int row, int upToCol);
  void writeRow(const Screen& screen, int row);
  void openQuestion(const Screen& screen);
  void continueQuestion(const Text& now);
  void endQuestion(const Text* last);
  void closeQuestion(const Screen& screen);
  void emit(int erase, const Text& text, bool endsLine);
  void endBatch();

  bool canErase_;
  // Rows 1-25 (index 0 unused) drawn on or cleared since they were last
  // written. The flags of rows 1-24 move with the rows when they scroll.
  std::array<bool, kRows + 1> dirty_{};
  int questionRow_ = 0;  // the row whose line is still open, 0 for none
  Text given_;           // what of that row has been written
  // Blank rows seen since the last written one, written only if another row
  // follows before the next read; and whether any row has been written since
  // the last read.
  int heldBlanks_ = 0;
  bool wroteSinceRead_ = false;
  std::vector<TranscriptPiece> out_;
};

// Gathers a transcript's pieces into lines: those finished, and the one still
// open (the question being answered).
class TranscriptLines {
 public:
  void add(const std::vector<TranscriptPiece>& pieces);
  const std::vector<std::string>& finished() const { return finished_; }
  // The finished lines, handed over and forgotten here.
  std::vector<std::string> takeFinished() {
    std::vector<std::string> lines;
    lines.swap(finished_);
    return lines;
  }
  const std::string& open() const { return open_; }

 private:
  std::vector<std::string> finished_;
  std::string open_;
};

}  // namespace terminal
