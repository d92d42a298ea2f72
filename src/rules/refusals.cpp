// A command refused because the device it needs is out of order.
#include "rules/rules.h"

namespace engine {

Entry deviceOutOfOrder(Game& g, std::string_view report) {
  g.con.line(report);
  g.con.newLine();
  return Entry::CommandPrompt;
}

}  // namespace engine
