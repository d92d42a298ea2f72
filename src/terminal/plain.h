// The plain backend: a readable transcript of the virtual screen, without
// escape sequences, for pipes, files and terminals without cursor addressing.
// A row is written when the cursor leaves it, and the current row before every
// read; keys are stdin bytes.
#pragma once
#include <string>

#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace terminal {

class PlainTerminal : public Terminal {
 public:
  PlainTerminal(int inFd, int outFd);
  ~PlainTerminal() override;

  void present(const Screen& screen) override;
  void rowLeft(const Screen& screen, int row) override;
  Key readKey() override;
  void close(const Screen& screen) override;
  void restored(const Screen& screen) override;
  int exitStatus() const override { return exitStatus_; }

 private:
  void write(const std::string& bytes);
  void restoreInput();
  void finishRow(const Screen& screen, int row, bool always);
  static std::string rowText(const Screen& screen, int row, int upTo);

  int in_, out_;
  bool outIsTty_;
  bool termiosSaved_ = false;
  struct Saved;
  Saved* saved_ = nullptr;
  KeyDecoder decoder_;
  int trackedRow_ = -1;       // the row partly written before a read
  std::string emitted_;       // what of it has been written
  int exitStatus_ = 0;
  bool closed_ = false;
};

}  // namespace terminal
