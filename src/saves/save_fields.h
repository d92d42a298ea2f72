// The values of format 2's "GAME", "CONS" and "SEED" sections, in file order. The
// same list serves the writer and the reader, so the two cannot drift apart.
// Format 1's reader (save_format1.cpp) has a list of its own, frozen as the
// first release wrote it, and shares only the console's list and the ranges.
#pragma once
#include "saves/save_codec.h"
#include "saves/save_game.h"

namespace app::save {

using engine::Position;

// A quadrant or sector row or column, a table row or column (0 when
// unused), a galaxy value, a draw.
inline constexpr Check kPosition{1, 8, true};
inline constexpr Check kCell{0, 8, true};
inline constexpr Check kQuadrant{0, 2000, true};
inline constexpr Check kDraw{0, 1, false};

template <typename IO>
void position(IO& io, Position& p, Check c) {
  io.num(p.row, c);
  io.num(p.col, c);
}

// A quadrant value, saved as its game number.
template <typename IO>
void quadrantValue(IO& io, engine::QuadrantValue& q) {
  float number = q.number();
  io.num(number, kQuadrant);
  q = engine::QuadrantValue(number);
}

// The values the game keeps in types of their own are saved as the numbers
// the game first kept them as, so a save's bytes stay what they were.

// The version as 1 (short) or 2 (regular).
template <typename IO>
void gameVersion(IO& io, engine::GameVersion& v) {
  float number = static_cast<float>(static_cast<int>(v));
  io.num(number, Check{1, 2, true});
  v = static_cast<engine::GameVersion>(static_cast<int>(number));
}

// The number read at the last "COMMAND:", or -1 once the ship has arrived in
// a quadrant since: the arrival is kept as that -1.
template <typename IO>
void commandOrArrival(IO& io, engine::GameState& s) {
  float number = s.arrived ? -1.0f : s.command;
  io.num(number);
  s.command = number;
  s.arrived = number == -1.0f;
}

// The short-range scans plus 1, as a whole game number.
template <typename IO>
void shortRangeScans(IO& io, std::uint32_t& scans) {
  float number = static_cast<float>(scans) + 1.0f;
  io.num(number, Check{1, 3.0e38f, true});
  scans = number > static_cast<float>(engine::kMostShortRangeScans) ? engine::kMostShortRangeScans
                                                                    : static_cast<std::uint32_t>(number) - 1;
}

// The places 1-8 by 1-8 of a map, row by row.
template <typename T, typename Each>
void map(engine::Grid<T>& grid, Each each) {
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) each(grid.at(r, c));
}

// The values a game carries from one command to the next. What an entry
// hands to the next one within a command (the cell a move rams) is not saved:
// a save is taken at the prompt, where no command is under way.
template <typename IO>
void transferState(IO& io, engine::GameState& s) {
  gameVersion(io, s.gameVersion);
  io.num(s.stardate);
  io.num(s.startStardate);
  io.num(s.missionYears);
  io.num(s.energy);
  io.num(s.fullEnergy);
  io.num(s.torpedoes);
  io.num(s.shieldEnergy);
  io.choice(s.shields, engine::Shields::Up);
  io.flag(s.replacementShip);
  position(io, s.quadrant, kPosition);
  position(io, s.sector, kPosition);
  io.choice(s.condition, engine::Condition::Ridiculous);
  int colour = static_cast<int>(s.conditionColour);
  io.integer(colour, 0, 15);
  s.conditionColour = static_cast<engine::ConditionColour>(colour);
  commandOrArrival(io, s);
  io.num(s.course);
  io.num(s.warp);
  io.num(s.timeRoll, kDraw);
  io.num(s.edgeCount);
  io.text(s.passwordSalt, 64);
  io.text(s.passwordHash, 64);
  shortRangeScans(io, s.shortRangeScans);
  io.choice(s.capture, engine::Capture::CarriedOut);
  io.flag(s.noRescue);
  io.choice(s.surrender, engine::Surrender::Abandoned);
  io.num(s.teleportUses);
  io.num(s.teleportLimit);
  io.num(s.deathRayRoll, kDraw);

  map(s.galaxy, [&](engine::QuadrantValue& q) { quadrantValue(io, q); });
  map(s.knownGalaxy, [&](engine::QuadrantValue& q) { quadrantValue(io, q); });
  for (Position& commander : s.commanders) position(io, commander, kCell);
  io.num(s.zargothsLeft);
  io.num(s.zargothsStart);
  io.num(s.zargothEnergy);
  io.num(s.starbasesTotal);

  map(s.sectorMap, [&](engine::SectorCode& c) { io.choice(c, engine::SectorCode::Commander); });
  for (engine::Enemy& enemy : s.enemies) {
    position(io, enemy.at, kCell);
    io.num(enemy.energy);
  }
  io.num(s.quadZargoths, Check{0, engine::kEnemySlots, true});
  io.num(s.quadStarbases, Check{0, 9, true});
  io.num(s.quadStars, Check{0, 9, true});

  for (engine::Device d : engine::kDevices) io.num(s.damage[d]);
  io.u64(s.rng.state);
  io.u64(s.rng.inc);
}

// Where the game came from, for its record in the captain's log: the seed
// (unknown for a game resumed from an older save), whether it was the galaxy
// of the day, and the instructions it read. A save without this section is
// one of those older games.
template <typename IO>
void transferOrigin(IO& io, engine::GameState& s) {
  bool seedKnown = s.seed.has_value();
  int seed = s.seed.value_or(0);
  io.flag(seedKnown);
  io.integer(seed, 0, 65535);
  io.flag(s.dailyGame);
  s.seed.reset();
  if (seedKnown) s.seed = static_cast<std::uint16_t>(seed);
  bool read = s.instructionsRead.has_value();
  std::string digest = read ? std::string(s.instructionsRead->begin(), s.instructionsRead->end()) : "";
  io.flag(read);
  io.text(digest, common::Digest{}.size());
  s.instructionsRead.reset();
  if (digest.size() != (read ? common::Digest{}.size() : 0)) return io.fail("a digest of another length");
  if (read) {
    s.instructionsRead.emplace();
    std::copy(digest.begin(), digest.end(), s.instructionsRead->begin());
  }
}

template <typename IO>
void transferConsole(IO& io, ConsoleState& c) {
  io.integer(c.fg, 0, 15);
  io.integer(c.bg, 0, 7);
  io.flag(c.blink);
  io.flag(c.capsLock);
  io.flag(c.keyLine);
  for (int k = 1; k <= 10; ++k) io.text(c.keys[k], 32);
  io.integer(c.screen.cursorRow, 1, terminal::kRows);
  io.integer(c.screen.cursorCol, 1, terminal::kCols);
  io.flag(c.screen.cursorVisible);
  io.integer(c.screen.width, 40, 80);
  for (int r = 1; r <= terminal::kRows; ++r)
    for (auto& cell : c.screen.row(r)) {
      io.byte(cell.code);
      io.byte(cell.fg, 15);
      io.byte(cell.bg, 7);
      io.flag(cell.blink);
    }
}

}  // namespace app::save
