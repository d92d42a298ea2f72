// Where the instructions document is looked for, so that an installed game
// finds its DARKZONE.DOC whatever prefix it was installed under: the current
// directory, the build tree's data directory, the data directory beside the
// program (the program in <prefix>/games, its data in
// <prefix>/share/games/darkzone), then the directory compiled in.
#pragma once
#include <string>
#include <vector>

namespace app {

// The list, in order, without repeats. `executable` is the program's own
// path ("" when unknown: that entry is left out); `fromProgram` is the data
// directory relative to the program's directory.
std::vector<std::string> documentDirs(const std::string& executable, const std::string& buildDir,
                                      const std::string& fromProgram, const std::string& installDir);

// The running program's path, from /proc/self/exe; "" when it cannot be read.
std::string executablePath();

}  // namespace app
