// The reports that show the galaxy quadrant by quadrant: the long-range scan
// of the ship's neighbourhood (which also charts it), the position report, the
// player's chart of the known galaxy, the boxed command menu and the true
// galaxy map. None of them takes game time or lets the enemies act.
#include "bridge/bridge.h"

#include <array>
#include <iterator>

#include "frame/commands.h"
#include "rules/rules.h"

namespace engine {

namespace {

using console::End;

// The two heading lines shared by the chart and the true galaxy map. "Y 7"
// and "Y 8" stand one column left of their cells; the "ZBS" labels do not.
constexpr const char* kMapHeading1 =
    "     Y 1       Y 2       Y 3       Y 4       Y 5       Y 6      Y 7       Y 8";
constexpr const char* kMapHeading2 =
    "     ZBS       ZBS       ZBS       ZBS       ZBS       ZBS       ZBS       ZBS";
constexpr const char* kScanRule = "---------------------- #";
constexpr const char* kMenuBorder = "\xBA";  // double vertical line

// The command menu's lines, between its borders.
constexpr int kMenuWidth = 29;
// Below the commands the menu lists, the compass rose of courses.
constexpr std::string_view kCompassRose[] = {
    "                             ", "  Compass Rose     4  3  2   ", "   for Course       \\ | /    ",
    "   Setting of     5---|---1  ", " Pathfinder and     / | \\    ", "   Torpedoes       6  7  8   ",
};
// The box fills rows 1 to 24: a command listed on the menu takes the place
// of another.
static_assert(listedCommands() + static_cast<int>(std::size(kCompassRose)) == kCommandMenuLines,
              "the command menu is 22 lines: the listed commands, then the compass rose");

// The menu's lines, the listed commands then the compass rose, gathered once.
constexpr std::array<std::string_view, kCommandMenuLines> gatherMenuLines() {
  std::array<std::string_view, kCommandMenuLines> lines{};
  std::size_t k = 0;
  for (const Command& c : kCommands)
    if (c.menuLine) lines[k++] = *c.menuLine;
  for (std::string_view line : kCompassRose) lines[k++] = line;
  return lines;
}
constexpr std::array<std::string_view, kCommandMenuLines> kMenuLines = gatherMenuLines();
constexpr bool menuLinesFit() {
  for (std::string_view line : kMenuLines)
    if (line.size() != std::size_t{kMenuWidth}) return false;
  return true;
}
static_assert(menuLinesFit(), "every line of the command menu fills the box");

constexpr int kMapColour = 7;
constexpr int kShipQuadrantColour = 31;  // blinking bright white

// Screen row of quadrant row r and column of quadrant column c on both maps.
int mapRow(int r) { return 2 * r + 2; }
int mapCol(int c) { return 10 * c - 4; }

// The condition colour comes back after a map or the menu, so the prompt is
// always in the colour of the last condition.
void restoreConditionColour(Game& g) { g.con.setColor(static_cast<int>(g.s.conditionColour), 0); }

void printMapHeading(Game& g) {
  g.con.locate(1, 1);
  g.con.printText(kMapHeading1);
  g.con.locate(2, 1);
  g.con.printText(kMapHeading2);
}

// "X" and the quadrant row number at the left of map row r.
void printMapRowLabel(Game& g, int r) {
  g.con.locate(mapRow(r), 1);
  g.con.line("X", static_cast<float>(r));
}

}  // namespace

std::string_view commandMenuLine(int k) { return kMenuLines[static_cast<std::size_t>(k - 1)]; }

Entry longRangeScan(Game& g) {
  GameState& s = g.s;
  if (outOfOrder(s, Device::LongRangeSensors))
    return deviceOutOfOrder(g, "LONG RANGE SENSORS ARE INOPERABLE");
  g.con.line("LONG RANGE SENSOR SCAN FOR QUADRANT", s.quadrant.row, "-", s.quadrant.col);
  g.con.printText(kScanRule);
  // The third label sits one column right of its cells (" |Y", not "| Y").
  g.con.line("     | Y", s.quadrant.col - 1.0f, "| Y", s.quadrant.col, " |Y", s.quadrant.col + 1.0f, "|");
  g.con.printText(kScanRule);
  g.con.printText("     | ZBS | ZBS | ZBS |");
  g.con.printText(kScanRule);

  for (int di = -1; di <= 1; ++di) {
    const float i = s.quadrant.row + static_cast<float>(di);
    QuadrantValue value[4];  // the row's three cells, left to right, from 1
    for (int dj = -1; dj <= 1; ++dj) {
      const float j = s.quadrant.col + static_cast<float>(dj);
      const int k = dj + 2;
      // Beyond the galaxy's edge the scan reads 999, as the chart marks a
      // quadrant not yet seen, and charts nothing.
      if (i < 1 || i > 8 || j < 1 || j > 8) {
        value[k] = QuadrantValue::notYetSeen();
      } else {
        value[k] = s.galaxy[Position{i, j}];
        s.knownGalaxy[Position{i, j}] = value[k];
      }
    }
    g.con.put("X", i);
    for (int k = 1; k <= 3; ++k) {
      g.con.printText(" | ", End::None);
      g.con.printUsing("###", value[k].number());
    }
    g.con.printText(" |");
    g.con.printText(kScanRule);
  }
  g.con.newLine();
  return Entry::CommandPrompt;
}

Entry showPosition(Game& g) {
  const GameState& s = g.s;
  g.con.newLine();
  g.con.line("CURRENT POSITION: QUADRANT", s.quadrant.row, "-", s.quadrant.col, " SECTOR", s.sector.row, "-",
             s.sector.col, ".");
  g.con.newLine();
  return Entry::CommandInput;
}

Entry showKnownGalaxyMap(Game& g) {
  const GameState& s = g.s;
  g.con.setColor(kMapColour, 0);
  g.con.clearScreen();
  printMapHeading(g);
  for (int r = 1; r <= 8; ++r) {
    printMapRowLabel(g, r);
    for (int c = 1; c <= 8; ++c) {
      const QuadrantValue known = s.knownGalaxy.at(r, c);
      // The ship's quadrant blinks, scanned or not.
      if (static_cast<float>(r) == s.quadrant.row && static_cast<float>(c) == s.quadrant.col)
        g.con.setColor(kShipQuadrantColour, 0);
      g.con.locate(mapRow(r), mapCol(c));
      if (known == QuadrantValue::notYetSeen()) g.con.printText("***", End::None);
      else g.con.printUsing("###", known.number());
      // "NOVA  " covers the five columns of the "%1000" just printed.
      if (known == QuadrantValue::supernova()) {
        g.con.locate(mapRow(r), mapCol(c) - 1);
        g.con.printText("NOVA  ", End::None);
      }
      g.con.setColor(kMapColour, 0);
    }
  }
  g.con.printText(" ");
  g.con.printText("You are presently in Quadrant ", End::None);
  g.con.printUsing("#", s.quadrant.row);
  g.con.printText("-", End::None);
  g.con.printUsing("#", s.quadrant.col);
  g.con.newLine();
  g.con.printText(" ");
  restoreConditionColour(g);
  return Entry::CommandInput;
}

Entry showCommandMenu(Game& g) {
  // The menu is drawn over the right part of the screen, which is not cleared.
  g.con.setColor(kMapColour, 0);
  g.con.locate(1, 49);
  g.con.printText(boxEdge('\xC9', kMenuWidth, '\xBB'));
  for (int k = 1; k <= kCommandMenuLines; ++k) {
    g.con.locate(k + 1, 49);
    g.con.printText(kMenuBorder);
    g.con.locate(k + 1, 50);
    g.con.printText(commandMenuLine(k), End::None);
    g.con.printText(kMenuBorder, End::None);
  }
  g.con.locate(24, 49);
  g.con.printText(boxEdge('\xC8', kMenuWidth, '\xBC'), End::None);
  // Blank the start of row 23: on a full screen the "COMMAND:? 98" that
  // called the menu has just scrolled up there.
  g.con.locate(23, 1);
  restoreConditionColour(g);
  g.con.printText("              ");
  return Entry::CommandInput;
}

Entry showTrueGalaxy(Game& g) {
  const GameState& s = g.s;
  g.con.clearScreen();
  printMapHeading(g);
  for (int r = 1; r <= 8; ++r) {
    printMapRowLabel(g, r);
    for (int c = 1; c <= 8; ++c) {
      g.con.locate(mapRow(r), mapCol(c));
      g.con.printUsing("###", s.galaxy.at(r, c).number());
      g.con.newLine();
    }
  }
  return Entry::CommandInput;
}

}  // namespace engine
