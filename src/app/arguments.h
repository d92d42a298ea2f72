// The command line: no argument starts a game; --help and --version answer
// and exit; --resume [prev] asks to continue an unfinished game. Anything
// else is a usage error. Parsed before the terminal is touched.
#pragma once
#include <string>

namespace app {

struct Arguments {
  enum class Action { Play, Help, Version, UsageError } action = Action::Play;
  // Which unfinished game --resume continues: the last one, or the one
  // before it ("--resume prev").
  enum class Resume { None, Latest, Previous } resume = Resume::None;
  std::string error;  // the one-line message of a usage error
};

Arguments parseArguments(int argc, const char* const* argv);

// The --help text, ending in a line break.
std::string helpText();

// The usage line the usage error points to.
inline constexpr const char* kUsage = "usage: darkzone [--help | --version | --resume [prev]]";

}  // namespace app
