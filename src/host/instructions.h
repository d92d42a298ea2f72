// The instructions document, DARKZONE.DOC: where it is looked for on disk
// and how it is read, from a file or from memory. It is looked for in the
// current directory, the source tree's data directory (a development build
// only), the data directory beside the program (the program in
// <prefix>/games, its data in <prefix>/share/games/darkzone), then the
// directory compiled in; the first that holds it as a regular file is read.
// Lines are read as PC characters, and any file (binary, without line ends,
// endless, a sparse file of many gigabytes) reads in bounded memory and time.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/game.h"
#include "host/result.h"

namespace app {

// The document's lines over its bytes, however they arrive. CR LF, LF and
// a lone CR each end a line; a last line without a line end still counts.
class DocumentLines : public engine::DocumentReader {
 public:
  // More than four full screens; the rest of a longer line is passed over.
  static constexpr std::size_t kLongestLine = 8192;
  // A line without its end after this many bytes is no text: the document
  // ends with what was kept of it.
  static constexpr std::size_t kLineBudget = 1 << 20;

  bool readLine(std::string& line) override;

 protected:
  // The next bytes of the document in `bytes`, which stay valid until the
  // next call; false at its end.
  virtual bool refill(std::string_view& bytes) = 0;

 private:
  int next();
  int peek();

  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

// The document in a file, read a buffer at a time.
class DocumentFile : public DocumentLines {
 public:
  // Far more than any instructions; the document ends here whatever it holds.
  static constexpr std::size_t kDocumentBudget = 16 << 20;

  // `stopRequested` is asked between reads: a stop signal ends the document
  // at once rather than when the file does.
  DocumentFile(int fd, bool (*stopRequested)());
  ~DocumentFile() override;
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;

 protected:
  bool refill(std::string_view& bytes) override;

 private:
  int fd_;
  bool (*stopRequested_)();
  char buf_[64 * 1024];
  std::size_t total_ = 0;  // bytes taken from the file so far
};

// The document held in memory (built into the browser's game), read by the
// same rules as the file.
class DocumentBytes : public DocumentLines {
 public:
  explicit DocumentBytes(std::string_view bytes) : whole_(bytes) {}

 protected:
  bool refill(std::string_view& bytes) override;

 private:
  std::string_view whole_;
  bool given_ = false;
};

// DARKZONE.DOC in the first directory that has it as a regular file ("" is
// the current directory); nullptr when none has. A directory, a pipe or a
// device is passed over: it could never be read to an end, or would block.
// `stopRequested` (may be null) is handed to the reader.
std::unique_ptr<engine::DocumentReader> openDocument(const std::vector<std::string>& dirs,
                                                     bool (*stopRequested)() = nullptr);

// The installed search list, in order, without repeats. `executable` is the
// program's own path ("" when unknown: that entry is left out); `buildDir`
// the tree's data directory ("" for a program handed to players);
// `fromProgram` is the data directory relative to the program's directory.
std::vector<std::string> documentDirs(const std::string& executable, const std::string& buildDir,
                                      const std::string& fromProgram, const std::string& installDir);

// The running program's path, from /proc/self/exe.
Result<std::string> executablePath();

// The document source handed to the engine: DARKZONE.DOC from a fixed list
// of directories. The program hands it its stop-signal flag as
// `stopRequested`.
class DocumentFiles : public engine::DocumentSource {
 public:
  explicit DocumentFiles(std::vector<std::string> dirs, bool (*stopRequested)() = nullptr)
      : dirs_(std::move(dirs)), stopRequested_(stopRequested) {}
  std::unique_ptr<engine::DocumentReader> open() override { return openDocument(dirs_, stopRequested_); }

 private:
  std::vector<std::string> dirs_;
  bool (*stopRequested_)();
};

// A document source that always has the same text, held in memory.
class DocumentInMemory : public engine::DocumentSource {
 public:
  explicit DocumentInMemory(std::string_view text) : text_(text) {}
  std::unique_ptr<engine::DocumentReader> open() override { return std::make_unique<DocumentBytes>(text_); }

 private:
  std::string_view text_;
};

// The installed program's document, from the places of documentDirs. The
// list is made when the document is first asked for, so starting the game
// does not look the program up.
class InstalledDocuments : public engine::DocumentSource {
 public:
  InstalledDocuments(std::string buildDir, std::string fromProgram, std::string installDir,
                     bool (*stopRequested)())
      : buildDir_(std::move(buildDir)), fromProgram_(std::move(fromProgram)), installDir_(std::move(installDir)),
        stopRequested_(stopRequested) {}
  std::unique_ptr<engine::DocumentReader> open() override;

 private:
  std::string buildDir_, fromProgram_, installDir_;
  bool (*stopRequested_)();
  std::optional<DocumentFiles> files_;
};

}  // namespace app
