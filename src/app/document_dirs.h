// Where the instructions document is looked for, so that an installed game
// finds its DARKZONE.DOC whatever prefix it was installed under: the current
// directory, the build tree's data directory, the data directory beside the
// program (the program in <prefix>/games, its data in
// <prefix>/share/games/darkzone), then the directory compiled in.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/game.h"

namespace app {

// The list, in order, without repeats. `executable` is the program's own
// path ("" when unknown: that entry is left out); `fromProgram` is the data
// directory relative to the program's directory.
std::vector<std::string> documentDirs(const std::string& executable, const std::string& buildDir,
                                      const std::string& fromProgram, const std::string& installDir);

// The running program's path, from /proc/self/exe; "" when it cannot be read.
std::string executablePath();

// DARKZONE.DOC from those directories. The list is made when the document is
// first asked for, so starting the game does not look the program up.
class InstalledDocuments : public engine::DocumentSource {
 public:
  InstalledDocuments(std::string buildDir, std::string fromProgram, std::string installDir)
      : buildDir_(std::move(buildDir)), fromProgram_(std::move(fromProgram)), installDir_(std::move(installDir)) {}
  std::unique_ptr<engine::DocumentReader> open() override;

 private:
  std::string buildDir_, fromProgram_, installDir_;
  std::vector<std::string> dirs_;
};

}  // namespace app
