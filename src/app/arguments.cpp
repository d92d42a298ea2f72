// The command line and its texts.
#include "app/arguments.h"

#include <string_view>

namespace app {
namespace {

// An argument quoted in the error line: anything but printable ASCII shows
// as "?", so a stray control sequence cannot reach the terminal.
std::string quoted(std::string_view arg) {
  std::string out = "'";
  for (char c : arg) out += (c >= 32 && c < 127) ? c : '?';
  return out + "'";
}

Arguments usageError(std::string_view arg) {
  Arguments a;
  a.action = Arguments::Action::UsageError;
  a.error = "darkzone: unknown argument " + quoted(arg) + "; " + kUsage;
  return a;
}

}  // namespace

Arguments parseArguments(int argc, const char* const* argv) {
  Arguments a;
  if (argc <= 1) return a;
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") {
    a.action = Arguments::Action::Help;
  } else if (argc == 2 && first == "--version") {
    a.action = Arguments::Action::Version;
  } else if (first == "--resume") {
    const bool prev = argc >= 3 && std::string_view(argv[2]) == "prev";
    if (argc == 2) a.resume = Arguments::Resume::Latest;
    else if (argc == 3 && prev) a.resume = Arguments::Resume::Previous;
    else return usageError(argv[prev ? 3 : 2]);
  } else {
    // "--help" or "--version" followed by more is refused at the first extra.
    const bool known = first == "--help" || first == "--version";
    return usageError(known ? argv[2] : argv[1]);
  }
  return a;
}

std::string helpText() {
  return std::string(kUsage) +
         "\n"
         "Turn-based space-combat strategy game for an 80 x 25 colour text console.\n"
         "\n"
         "  --help           show this text and exit\n"
         "  --version        show the version and exit\n"
         "  --resume [prev]  continue the last unfinished game (or the one before it)\n"
         "\n"
         "DARKZONE_SEED=N (0 to 65535) fixes the random numbers. See darkzone(6).\n";
}

}  // namespace app
