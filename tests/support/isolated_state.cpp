// Every test process gets its own state directory, so a test that runs the
// real program never writes into (or resumes from) the player's saved games.
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

struct IsolatedState {
  std::string dir;
  IsolatedState() {
    char tmpl[] = "/tmp/darkzone-test-state-XXXXXX";
    if (const char* d = mkdtemp(tmpl)) {
      dir = d;
      setenv("XDG_STATE_HOME", d, 1);
    }
  }
  ~IsolatedState() {
    if (getpid() != owner) return;  // a forked child leaves it to the parent
    if (!dir.empty()) {
      const std::string command = "rm -rf '" + dir + "'";
      if (system(command.c_str()) != 0) {
      }
    }
  }
  pid_t owner = getpid();
};

IsolatedState isolatedState;

}  // namespace
