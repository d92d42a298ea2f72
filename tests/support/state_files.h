// For the tests of saved games: a private temporary directory (the shared
// one of the test support) and small ways to look at and set up the files
// in it.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace app_test {

using testing_support::TempDir;

using testing_support::writeFile;
using testing_support::readFile;

// The names in `dir` that end in `suffix` ("" for all), sorted.
inline std::vector<std::string> namesIn(const std::string& dir, const std::string& suffix = "") {
  std::vector<std::string> out;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(dir, ignored)) {
    const std::string name = e.path().filename();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// How many names in `dir` hold `part`.
inline std::size_t countNames(const std::string& dir, const std::string& part) {
  const std::vector<std::string> all = namesIn(dir);
  return static_cast<std::size_t>(
      std::count_if(all.begin(), all.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; }));
}

// A file's modification time set to `seconds` after the epoch.
inline void setTime(const std::string& path, long seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace app_test
