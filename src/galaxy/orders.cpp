// The orders screen shown once per game (the enemy force, the deadline, the
// starbases and the ship's position) and the instructions document, read on
// request and shown in pages of 23 lines up to its end marker.
#include "galaxy/galaxy.h"

#include <string>

namespace engine {
namespace {

constexpr std::string_view kEndMarker = "#*TERN*#";
constexpr int kPageLines = 23;

}  // namespace

Entry showOrders(Game& g) {
  GameState& s = g.s;
  console::Console& con = g.con;
  con.clearScreen();
  con.locate(5, 16);
  con.line("ORDERS:  STARDATE = ", s.stardate);
  con.newLine();
  con.line("               TO:      CAPTAIN OF THE STARSHIP PATHFNDER");
  con.newLine();
  con.line("               AS COMMANDER OF THE UNITED STARSHIP PATHFINDER,");
  con.line("               YOUR MISSION IS TO RID THE GALAXY OF THE DEADLY");
  con.line("               ZARGOTH MENACE.  TO DO THIS, YOU MUST DESTROY THE");
  con.line("               ZARGOTH INVASION FORCE OF ", s.zargothsLeft, " BATTLE CRUISERS.");
  con.line("               YOU HAVE ", s.missionYears, " SOLAR YEARS TO COMPLETE YOUR MISSION.");
  con.line("               (I.E. UNTIL STARDATE ", s.startStardate + s.missionYears, ").");
  con.newLine();
  if (s.starbasesTotal <= 1) {
    con.line("               YOU WILL HAVE ONE SUPPORTING STARBASE.");
  } else {
    con.line("               YOU WILL HAVE ", s.starbasesTotal, " SUPPORTING STARBASES.");
  }
  con.newLine();
  con.line("               THE CURRENT POSITION OF THE STARSHIP PATHFINDER IS:");
  con.newLine();
  con.line("                      QUADRANT", s.quadrant.row, "-", s.quadrant.col, " SECTOR", s.sector.row, "-",
           s.sector.col, ".");
  con.newLine();

  con.printText("               DO YOU NEED FURTHER INSTRUCTIONS ", console::End::None);
  const std::string answer = con.readText();
  con.newLine();
  return answersYes(answer) ? Entry::ShowInstructions : Entry::EnterQuadrant;
}

bool InstructionLines::next(std::string& line) {
  if (!doc_ || !doc_->readLine(line) || line.compare(0, kEndMarker.size(), kEndMarker) == 0) {
    doc_.reset();  // read to its end: closed at once
    return false;
  }
  sum_.update(line);
  sum_.update("\n");
  return true;
}

common::Digest instructionsDigest(DocumentSource& docs) {
  InstructionLines lines(docs);
  std::string line;
  while (lines.next(line)) {
  }
  return lines.digest();
}

// The document up to its marker line, a pause after every 23 lines. A
// document that is missing, unreadable or without a marker simply ends
// where its lines end.
Entry showInstructions(Game& g) {
  InstructionLines doc(g.docs);
  std::string line;
  int shown = 0;  // lines on the page so far
  while (doc.next(line)) {
    g.con.printText(line);
    if (++shown < kPageLines) continue;
    shown = 0;
    g.con.locate(24, 10);
    (void)g.con.readText("Hit the ENTER key to continue.....................");
  }
  g.s.instructionsRead = doc.digest();
  g.con.printText("WHEN YOU ARE READY TO CONTINUE, PRESS ENTER:", console::End::None);
  (void)g.con.readText();
  g.con.newLine();
  g.con.newLine();
  return Entry::EnterQuadrant;
}

}  // namespace engine
