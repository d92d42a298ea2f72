// The search list for DARKZONE.DOC.
#include "app/document_dirs.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/document_file.h"

namespace app {

// Builds the ordered list of directories to search for DARKZONE.DOC, which
// InstalledDocuments::open() makes on its first call, keeps in dirs_ and hands to openDocument
// each time.
std::vector<std::string> documentDirs(const std::string& executable, const std::string& buildDir,
                                      const std::string& fromProgram, const std::string& installDir) {
  std::vector<std::string> dirs{"", buildDir};
  if (!executable.empty() && executable.front() == '/') {
    const std::filesystem::path beside =
        std::filesystem::path(executable).parent_path() / fromProgram;
    dirs.push_back(beside.lexically_normal().string());
  }
  dirs.push_back(installDir);
  std::vector<std::string> unique;
  // Trailing slashes go before the comparison, so /a/b/ and /a/b count as one entry; a lone /
  // stays.
  for (std::string& d : dirs) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    if (std::find(unique.begin(), unique.end(), d) == unique.end()) unique.push_back(d);
  }
  return unique;
}

std::string executablePath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  // readlink cuts a long path short without an error, so a full buffer counts as a failure. It
  // adds no terminating null either, hence the explicit length below.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return "";
  return std::string(buf, static_cast<std::size_t>(n));
}

std::unique_ptr<engine::DocumentReader> InstalledDocuments::open() {
  if (dirs_.empty()) dirs_ = documentDirs(executablePath(), buildDir_, fromProgram_, installDir_);
  return openDocument(dirs_);
}

}  // namespace app
