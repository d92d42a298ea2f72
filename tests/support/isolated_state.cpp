// Every test process gets its own state directory, so a test that runs the
// real program never writes into (or resumes from) the player's saved games.
// A test binary started by another one (a death test re-runs the binary)
// uses the directory of the one that started it and leaves it to that one.
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

constexpr const char* kOwnerVariable = "DARKZONE_TEST_STATE_OWNER";

struct IsolatedState {
  std::string dir;
  bool owned = false;
  pid_t owner = getpid();
  IsolatedState() {
    if (getenv(kOwnerVariable) && getenv("XDG_STATE_HOME")) return;  // the parent's directory
    char tmpl[] = "/tmp/darkzone-test-state-XXXXXX";
    if (const char* d = mkdtemp(tmpl)) {
      dir = d;
      owned = true;
      setenv("XDG_STATE_HOME", d, 1);
      setenv(kOwnerVariable, std::to_string(owner).c_str(), 1);
    }
  }
  ~IsolatedState() {
    if (!owned || getpid() != owner) return;  // a forked child leaves it to the parent
    const std::string command = "rm -rf '" + dir + "'";
    if (system(command.c_str()) != 0) {
    }
  }
};

IsolatedState isolatedState;

}  // namespace
