// Encoding and checked decoding of the saved game.
#include "app/save_game.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "common/sha256.h"

namespace app {
namespace {

// Turns a running game into one byte string and back. The string is an 8-byte mark, a version, the
// body's length, the body, and a 32-byte SHA-256 of the body. One list of values, transfer,
// defines the body and runs with either a Writer, which appends bytes, or a Reader, which takes
// them off in the same order and checks each one. Encoding works on copies of the state and
// console, and decoding fills scratch copies that reach the game only after every check has
// passed.
constexpr char kMagic[8] = {'D', 'Z', 'S', 'A', 'V', 'E', '\n', '\0'};

// What a saved number may be.
struct Check {
  // The default bounds lie just inside the range of a float, so kAny refuses little beyond
  // infinities and NaN.
  float lo = -3.0e38f, hi = 3.0e38f;
  bool whole = false;
};
constexpr Check kAny{};
constexpr Check kPosition{1, 8, true};  // a quadrant or sector row or column
constexpr Check kCell{0, 8, true};      // a table row or column, 0 when unused
constexpr Check kCode{0, 6, true};      // a sector code
constexpr Check kQuadrant{0, 2000, true};

// Its methods take the same arguments as the Reader's, so that transfer compiles for both, but it
// ignores the limits. A value outside its limit is therefore written without complaint and refused
// when the save is loaded.
class Writer {
 public:
  std::string out;
  void raw(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
  void u32(std::uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
  }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
  }
  void num(const float& f, Check = kAny) {
    std::uint32_t bits;
    // The bit pattern is stored, not a decimal text, so a number comes back exactly as it was.
    std::memcpy(&bits, &f, 4);
    u32(bits);
  }
  void text(const std::string& s, std::size_t = 0) {
    u32(static_cast<std::uint32_t>(s.size()));
    out += s;
  }
  void byte(const std::uint8_t& b, int = 255) { out += static_cast<char>(b); }
  void flag(const bool& b) { out += b ? '\1' : '\0'; }
  void integer(const int& v, int = 0, int = 0) { u32(static_cast<std::uint32_t>(v)); }
  bool ok() const { return true; }
};

// Errors are sticky: the first failure is kept, and every later read then stops in need() without
// moving on. That lets transfer run its whole list with no test after each value; the caller asks
// ok() once at the end. It holds a reference, so the string must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  std::string error;
  bool ok() const { return error.empty(); }
  bool atEnd() const { return pos_ == in_.size(); }

  void u32(std::uint32_t& v) {
    v = 0;
    if (!need(4)) return;
    // The cast to an unsigned byte comes first; where char is signed, a byte such as 0xFF would
    // otherwise count as negative.
    for (int k = 0; k < 4; ++k) v |= std::uint32_t{static_cast<std::uint8_t>(in_[pos_ + k])} << (8 * k);
    pos_ += 4;
  }
  void u64(std::uint64_t& v) {
    std::uint32_t lo = 0, hi = 0;
    u32(lo);
    u32(hi);
    v = (std::uint64_t{hi} << 32) | lo;
  }
  void num(float& f, Check c = kAny) {
    std::uint32_t bits = 0;
    u32(bits);
    if (!ok()) return;
    float v;
    std::memcpy(&v, &bits, 4);
    // NaN needs the isfinite test, because every comparison with it is false and the bounds alone
    // would let it through.
    if (!std::isfinite(v) || v < c.lo || v > c.hi || (c.whole && v != std::floor(v))) {
      fail("a number out of range");
      return;
    }
    f = v;
  }
  void text(std::string& s, std::size_t max = 255) {
    std::uint32_t n = 0;
    u32(n);
    if (!ok()) return;
    // The length comes from the file, so it is held to the limit and to the bytes left before
    // anything is copied.
    if (n > max) return fail("a text too long");
    if (!need(n)) return;
    s.assign(in_, pos_, n);
    pos_ += n;
  }
  void byte(std::uint8_t& b, int max = 255) {
    if (!need(1)) return;
    const auto v = static_cast<std::uint8_t>(in_[pos_++]);
    if (v > max) return fail("a value out of range");
    b = v;
  }
  void flag(bool& b) {
    std::uint8_t v = 0;
    byte(v, 1);
    b = v == 1;
  }
  void integer(int& v, int lo, int hi) {
    std::uint32_t u = 0;
    u32(u);
    // Undoes the Writer's cast: -1 is stored as 0xFFFFFFFF and comes back as -1.
    const auto s = static_cast<std::int32_t>(u);
    if (ok() && (s < lo || s > hi)) return fail("a value out of range");
    v = s;
  }
  void fail(const char* what) {
    if (error.empty()) error = what;
  }

 private:
  bool need(std::size_t n) {
    if (!ok()) return false;
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (in_.size() - pos_ < n) {
      fail("the file is cut short");
      return false;
    }
    return true;
  }
  const std::string& in_;
  std::size_t pos_ = 0;
};

// The console's own state, kept apart from the screen.
struct ConsoleState {
  int fg = 7, bg = 0;
  bool blink = false, capsLock = false, keyLine = false;
  // Indexed by key number, 1 to 10; element 0 is unused and not saved.
  std::string keys[11];
  terminal::Screen screen;
};

// Every saved value, in file order. The same list serves the writer and the
// reader, so the two cannot drift apart.
template <typename IO, typename State, typename Con>
void transfer(IO& io, State& s, Con& c) {
  // The order, width and number of these calls are the file format. Adding, removing or moving one
  // makes older saves unreadable, so kSaveVersion must change with it. Each limit has to admit
  // every value the game can hold at a save.
  io.num(s.gameVersion, Check{1, 2, true});
  io.num(s.stardate);
  io.num(s.startStardate);
  io.num(s.missionYears);
  io.num(s.energy);
  io.num(s.fullEnergy);
  io.num(s.torpedoes);
  io.num(s.fullTorpedoes);
  io.num(s.shieldEnergy);
  // A range can't say "0 or 200", so decodeSave narrows this one afterwards, as it does
  // surrenderState.
  io.num(s.shieldsUp, Check{0, 200, true});
  io.text(s.shieldState, 8);
  io.num(s.replacementShip, Check{0, 1, true});
  io.text(s.shipName, 32);
  io.num(s.shipGlyphCode, kCode);
  io.num(s.quadRow, kPosition);
  io.num(s.quadCol, kPosition);
  io.num(s.sectorRow, kPosition);
  io.num(s.sectorCol, kPosition);
  io.text(s.condition, 16);
  io.num(s.conditionColor, Check{0, 15, true});
  io.num(s.command);
  io.num(s.course);
  io.num(s.warp);
  io.num(s.timeRoll, Check{0, 1, false});
  io.num(s.edgeCount);
  io.text(s.passwordSalt, 64);
  io.text(s.passwordHash, 64);
  io.num(s.srsCount);
  io.num(s.captureState, Check{0, 2, true});
  io.num(s.noRescue, Check{0, 1, true});
  io.num(s.surrenderState, Check{0, 5, true});
  io.num(s.teleportUses);
  io.num(s.teleportLimit);
  io.num(s.spreadCount, Check{0, 4, true});
  io.num(s.deathRayRoll, Check{0, 1, false});
  // Row and column 0 are saved too, so each of these tables is 81 numbers, or 324 bytes.
  for (int r = 0; r <= 8; ++r)
    for (int col = 0; col <= 8; ++col) io.num(s.galaxy[r][col], kQuadrant);
  for (int r = 0; r <= 8; ++r)
    for (int col = 0; col <= 8; ++col) io.num(s.knownGalaxy[r][col], kQuadrant);
  for (int i = 0; i <= 4; ++i)
    for (int k = 0; k <= 2; ++k) io.num(s.commanderQuad[i][k], kCell);
  io.num(s.zargothsLeft);
  io.num(s.zargothsStart);
  io.num(s.zargothEnergy);
  io.num(s.starbasesTotal);
  for (int r = 0; r <= 8; ++r)
    for (int col = 0; col <= 8; ++col) io.num(s.sector[r][col], kCode);
  for (int i = 0; i <= engine::kEnemySlots; ++i) {
    io.num(s.zargoth[i][0], kCell);
    io.num(s.zargoth[i][1], kCell);
    io.num(s.zargoth[i][2], kCell);
    io.num(s.zargoth[i][3]);
  }
  io.num(s.quadZargoths, Check{0, engine::kEnemySlots, true});
  io.num(s.quadStarbases, Check{0, 9, true});
  io.num(s.quadStars, Check{0, 9, true});
  for (float& d : s.damage) io.num(d);
  for (auto& t : s.deviceName) io.text(t, 32);
  for (auto& t : s.glyph) io.text(t, 1);
  for (auto& t : s.menuLines) io.text(t, 40);
  io.text(s.menuBoxTop, 40);
  io.text(s.menuBoxBottom, 40);
  io.num(s.i);
  io.num(s.j);
  io.num(s.work);
  io.num(s.pickRow);
  io.num(s.pickCol);
  io.num(s.fnIndex);
  io.num(s.chance);
  io.num(s.eventQuadRow);
  io.num(s.eventQuadCol);
  io.text(s.answerText, 64 * 1024);
  io.text(s.firstLetter, 255);
  io.num(s.stepRow);
  io.num(s.stepCol);
  io.num(s.nextRow);
  io.num(s.nextCol);
  io.num(s.blocker);
  io.num(s.edgeHit);
  io.num(s.startRow);
  io.num(s.startCol);
  io.num(s.docLines);
  // Written as whole 64-bit integers, since a float would keep only about 24 bits of each.
  io.u64(s.rng.state);
  io.u64(s.rng.inc);

  io.integer(c.fg, 0, 15);
  io.integer(c.bg, 0, 7);
  io.flag(c.blink);
  io.flag(c.capsLock);
  io.flag(c.keyLine);
  for (int k = 1; k <= 10; ++k) io.text(c.keys[k], 32);
  // The cursor must lie on the screen, counted from 1, before the console is given it.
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

ConsoleState consoleStateOf(const console::Console& con) {
  ConsoleState c;
  c.fg = con.foreground();
  c.bg = con.background();
  c.blink = con.blinking();
  c.capsLock = con.capsLock();
  c.keyLine = con.keyLine();
  for (int k = 1; k <= 10; ++k) c.keys[k] = con.functionKey(k);
  c.screen = con.screen();
  return c;
}

}  // namespace

std::string encodeSave(const engine::Game& g) {
  Writer body;
  engine::GameState s = g.s;  // the writer only reads, but shares the list with the reader
  ConsoleState c = consoleStateOf(g.con);
  transfer(body, s, c);
  Writer file;
  file.raw(kMagic, sizeof kMagic);
  file.u32(kSaveVersion);
  file.u32(static_cast<std::uint32_t>(body.out.size()));
  file.out += body.out;
  // The sum covers the body only; decodeSave checks the mark, version and length by direct
  // comparison.
  const common::Digest sum = common::sha256(body.out);
  file.raw(sum.data(), sum.size());
  return file.out;
}

std::string decodeSave(const std::string& bytes, engine::Game& g) {
  if (bytes.empty()) return "the file is empty";
  // The least size is 8 + 8 + 32 = 48 bytes. It is tested first, so the comparison and the header
  // read below stay within the string.
  if (bytes.size() < sizeof kMagic + 8 + 32 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return "not a DARK ZONE saved game";
  // A named string, because the Reader only refers to it and a temporary would be gone by the
  // first read.
  const std::string header = bytes.substr(sizeof kMagic, 8);
  Reader head(header);
  std::uint32_t version = 0, size = 0;
  head.u32(version);
  head.u32(size);
  // Tested before length and checksum, so that a save with another version number gets this
  // message and not one about damage.
  if (version != kSaveVersion) return "saved by another version of the game";
  // With the total matched exactly, the body at byte 16 and the sum at 16 + size both lie inside
  // the string.
  if (bytes.size() != sizeof kMagic + 8 + std::size_t{size} + 32) return "the file is cut short or too long";
  const std::string body = bytes.substr(sizeof kMagic + 8, size);
  const common::Digest sum = common::sha256(body);
  if (std::memcmp(sum.data(), bytes.data() + sizeof kMagic + 8 + size, sum.size()) != 0)
    return "the checksum does not match (the file is damaged)";

  engine::GameState s;
  ConsoleState c;
  Reader r(body);
  // A matching checksum says nothing about ranges, so each value is still checked as it is read.
  transfer(r, s, c);
  if (!r.ok()) return r.error;
  // Bytes left over mean that the body doesn't match the list, even though every value read was
  // acceptable.
  if (!r.atEnd()) return "the file is too long";
  auto oneOf = [](const std::string& v, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
      if (v == a) return true;
    return false;
  };
  // Rules that a plain range or length can't express. Texts must match in full, including the
  // blanks around the ship names; the empty text is allowed for the condition and the ship name,
  // but not for the shield state.
  if ((s.shieldsUp != 0 && s.shieldsUp != 200) || !oneOf(s.shieldState, {"UP", "DOWN"}) ||
      !oneOf(s.condition, {"", "DOCKED", "GREEN", "YELLOW", "RED", "MOVING", "RIDICULOUS"}) ||
      !oneOf(s.shipName, {"", " PATHFINDER ", " DERIVA RAVIVO "}) ||
      (s.surrenderState != 0 && s.surrenderState != 1 && s.surrenderState != 5))
    return "a value out of range";

  // From here on the game is changed, so any new check that can fail belongs above this line.
  g.s = std::move(s);
  g.con.restoreScreen(c.screen);
  // setColor takes blinking as 16 added to the foreground: a blinking 7 is passed as 23.
  g.con.setColor(c.fg + (c.blink ? 16 : 0), c.bg);
  g.con.setCapsLock(c.capsLock);
  g.con.setKeyLine(c.keyLine);
  for (int k = 1; k <= 10; ++k) g.con.setFunctionKey(k, c.keys[k]);
  // An empty text means success.
  return {};
}

}  // namespace app
