// Lines for the live region, from the game's output lines.
#include "web/live_lines.h"

namespace web {
namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

std::vector<std::string> LiveLines::take(const std::vector<std::string>& finished, const std::string& open) {
  std::vector<std::string> out;
  for (const std::string& line : finished) {
    std::string said = line;
    if (!question_.empty() && startsWith(line, question_)) {
      said.erase(0, question_.size());
      said.erase(0, said.find_first_not_of(' '));
    }
    question_.clear();  // the question's line, if one was open, is this one
    if (!blank(said)) out.push_back(said);
  }
  if (!blank(open) && (question_.empty() || !startsWith(open, question_))) {
    question_ = open.substr(0, open.find_last_not_of(' ') + 1);
    out.push_back(question_);
  }
  return out;
}

}  // namespace web
