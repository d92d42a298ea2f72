// For the tests whose point is a file the player may not write: root ignores
// file modes, so run as root such a test plays its part as another user
// (nobody, 65534). That user reaches nothing of a build kept in a private
// folder (a home directory, mode 0700), so the program it runs is a copy in
// a folder of its own. Run as an ordinary user, the test plays as that user,
// whom the modes already bind.
#pragma once
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

constexpr uid_t kOtherUser = 65534;

// In a child: become the other user when root. False when root cannot.
inline bool becomeOtherUser() {
  return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kOtherUser) == 0 && setuid(kOtherUser) == 0);
}

// Why the file modes cannot be put to the test here, or "" when they can:
// root that cannot become another user (a namespace that maps root alone).
inline std::string noOtherUser() {
  if (geteuid() != 0) return "";
  const pid_t child = fork();
  if (child == 0) _exit(becomeOtherUser() ? 0 : 1);
  int status = -1;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "run as root, and no other user to become (user " + std::to_string(kOtherUser) +
           "): root ignores the file modes this test is about";
  return "";
}

// The program copied where any user can run it, removed with its folder.
class ReachableProgram {
 public:
  explicit ReachableProgram(const std::string& program) {
    std::error_code failed;
    const std::string copy = dir_.path + "/darkzone";
    if (dir_.path.empty() || chmod(dir_.path.c_str(), 0755) != 0 ||
        !std::filesystem::copy_file(program, copy, failed) || chmod(copy.c_str(), 0755) != 0)
      return;
    path = copy;
  }
  std::string path;  // "" when it could not be copied

 private:
  TempDir dir_;
};

}  // namespace testing_support
