// Encoding and checked decoding of the saved game, in its sections.
#include "saves/save_game.h"

#include <cmath>
#include <cstring>

#include "common/sha256.h"
#include "saves/save_codec.h"
#include "saves/save_fields.h"
#include "saves/save_format1.h"
#include "saves/unfinished_games.h"

namespace app {
namespace {

using save::Reader;
using save::Writer;

// All eight bytes count, the newline and the closing zero included, so the magic is written and
// compared by size and not as a C string.
constexpr char kMagic[8] = {'D', 'Z', 'S', 'A', 'V', 'E', '\n', '\0'};
// The magic, then the version and the body's length at four bytes each: 16 in all. With the 32
// bytes of the sum, a file under 48 bytes cannot be a save.
constexpr std::size_t kHeader = sizeof kMagic + 8;
constexpr std::size_t kSum = 32;

// The section tags of format 2.
constexpr char kGameTag[4] = {'G', 'A', 'M', 'E'};
constexpr char kConsoleTag[4] = {'C', 'O', 'N', 'S'};
constexpr char kKeysTag[4] = {'K', 'E', 'Y', 'S'};
constexpr char kSeedTag[4] = {'S', 'E', 'E', 'D'};

// A save is the state and the screen (a few KiB) and the keys of the longest
// game that keeps them: every save fits what a resume reads.
static_assert(UnfinishedGames::kLargestSave >= console::KeyHistory::kMostBytes + (64 << 10),
              "the longest key history fits a save");

// The length counts the contents alone, not the tag or itself: contents of 10 bytes take 18 in the
// body.
void section(Writer& body, const char (&tag)[4], const std::string& contents) {
  body.raw(tag, 4);
  body.u32(static_cast<std::uint32_t>(contents.size()));
  body.out += contents;
}

// Some transfers assign back even while writing (transferOrigin resets the seed and sets it
// again), so they get a copy and the caller's value stays as it was.
template <typename T, typename Transfer>
std::string encoded(const T& value, Transfer transfer) {
  Writer w;
  T copy = value;  // the writer only reads, but shares the list with the reader
  transfer(w, copy);
  return w.out;
}

// Unlike the lists in save_fields.h, the keys have one function for writing and another for
// reading: a change of order or width here must be made in the Reader overload too.
void transferKeys(Writer& w, bool kept, std::string_view bytes) {
  w.flag(kept);
  w.u32(static_cast<std::uint32_t>(bytes.size()));
  w.out += bytes;
}

void transferKeys(Reader& r, console::KeyHistory& keys) {
  bool kept = false;
  std::uint32_t n = 0;
  r.flag(kept);
  r.u32(n);
  if (!r.ok()) return;
  if (n > console::KeyHistory::kMostBytes) return r.fail("a key history too long");
  const std::string_view bytes = r.bytes(n);
  // A failed read gives back an empty view, so the reader is asked first; otherwise a cut-off
  // history would be handed to restore() as an empty one.
  if (r.ok() && !keys.restore(bytes, kept)) r.fail("a key no keyboard types");
}

// The counterpart of restoreSave: a value added to ConsoleState must be taken here, listed in
// transferConsole and put back there, or it is lost on a resume. Place 0 of the keys stays empty.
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

// One section's contents must be read to their last byte and no further.
template <typename T, typename Transfer>
bool readSection(std::string_view contents, T& value, Transfer transfer, std::string& error) {
  // A reader over this section alone keeps a bad length inside from running into the next section.
  // On failure `value` may be half filled, so the caller must drop it.
  Reader r(contents);
  transfer(r, value);
  if (r.ok() && !r.atEnd()) r.fail("a section longer than its contents");
  if (!r.ok()) error = r.error;
  return r.ok();
}

Result<SaveContents> decodeSections(std::string_view body) {
  SaveContents out;
  bool game = false, con = false, keys = false, seed = false;
  Reader r(body);
  std::string error;
  // Each pass takes at least the eight bytes of tag and length or returns with the reader's error,
  // so the loop ends; one to seven stray bytes after the last section are refused as cut short.
  while (!r.atEnd()) {
    const std::string_view tag = r.bytes(4);
    std::uint32_t n = 0;
    r.u32(n);
    const std::string_view contents = r.bytes(n);
    if (!r.ok()) return fail(r.error);
    // Called before readSection in each test, so a repeated section is refused before it can
    // overwrite what the first one gave.
    auto once = [&](bool& seen) {
      if (seen) error = "a section twice";
      seen = true;
      return error.empty();
    };
    if (tag == std::string_view(kGameTag, 4)) {
      if (!once(game) || !readSection(contents, out.state, save::transferState<Reader>, error))
        return fail(error);
    } else if (tag == std::string_view(kConsoleTag, 4)) {
      if (!once(con) || !readSection(contents, out.console, save::transferConsole<Reader>, error))
        return fail(error);
    } else if (tag == std::string_view(kKeysTag, 4)) {
      auto transfer = [](Reader& rr, console::KeyHistory& k) { transferKeys(rr, k); };
      if (!once(keys) || !readSection(contents, out.keys, transfer, error)) return fail(error);
    } else if (tag == std::string_view(kSeedTag, 4)) {
      // This fills the same state as "GAME", but transferState touches none of the fields
      // transferOrigin sets, so the two sections may come in either order.
      if (!once(seed) || !readSection(contents, out.state, save::transferOrigin<Reader>, error)) return fail(error);
    }
    // Any other section belongs to a later release: skipped.
  }
  if (!game || !con || !keys) return fail("a section is missing");
  return out;
}

// A save at a prompt can hold none of these, whatever its checksum says:
// such a file was not written by the game, and is refused like a damaged one.
Status plausibleAtAPrompt(const engine::GameState& s) {
  auto whole = [](float v) { return v == std::floor(v); };
  auto wholeIn = [&](float v, float lo, float hi) { return whole(v) && v >= lo && v <= hi; };
  // The division by 100 admits only whole hundreds from 2000 to 6900: 3400 gives 34 and passes,
  // 3450 gives 34.5 and is refused.
  bool ok = wholeIn(s.startStardate / 100, 20, 69) && wholeIn(s.missionYears, 10, 35) &&
            s.fullEnergy == engine::kPathfinderSupplies.energy && s.zargothEnergy == engine::kZargothEnergy &&
            wholeIn(s.torpedoes, 0, engine::kPathfinderSupplies.torpedoes) &&
            wholeIn(s.edgeCount, 1, 3) && s.shortRangeScans >= 1 &&
            wholeIn(s.teleportUses, 0, 3.0e38f) && wholeIn(s.teleportLimit, 0, 4) &&
            wholeIn(s.zargothsLeft, 1, 3.0e38f) && wholeIn(s.zargothsStart, 1, 3.0e38f) &&
            wholeIn(s.starbasesTotal, 0, 64) && s.passwordHash.size() == 32 && !s.noRescue &&
            s.condition != engine::Condition::Unknown && (s.rng.inc & 1) == 1;
  using engine::ConditionColour;
  const ConditionColour colour = s.conditionColour;
  // The field reader lets any colour from 0 to 15 through; only these four are accepted here.
  ok = ok && (colour == ConditionColour::Docked || colour == ConditionColour::Green ||
              colour == ConditionColour::Red || colour == ConditionColour::Yellow);
  for (engine::Device d : engine::kDevices) ok = ok && s.damage[d] <= 0;
  // The ship stands on its own cell of the map.
  ok = ok && s.sectorMap[s.sector] == engine::shipCode(s);
  if (!ok) return fail("a value no saved game can hold");
  return {};
}

}  // namespace

// Only the number of keys is noted, so the point must later be encoded with the history of the
// same game, whose first keys have not changed.
SavePoint savePointOf(const engine::Game& g) {
  const console::KeyHistory& keys = g.con.keyHistory();
  return SavePoint{g.s, consoleStateOf(g.con), keys.bytes().size(), keys.kept()};
}

std::string encodeSave(const engine::Game& g) { return encodeSave(savePointOf(g), g.con.keyHistory()); }

std::string encodeSave(const SavePoint& at, const console::KeyHistory& history) {
  // A history given up after `at` (the game typed past its limit) is saved
  // as given up: the game keeps none from there on anyway.
  const bool kept = at.keysKept && history.kept() && history.bytes().size() >= at.keys;
  Writer body;
  section(body, kGameTag, encoded(at.state, save::transferState<Writer>));
  section(body, kConsoleTag, encoded(at.console, save::transferConsole<Writer>));
  Writer keys;
  // With 120 keys at the prompt and 150 typed by now, the first 120 are written. `kept` has
  // already ruled out a history shorter than `at.keys`, for which substr would throw.
  transferKeys(keys, kept, kept ? std::string_view(history.bytes()).substr(0, at.keys) : std::string_view());
  section(body, kKeysTag, keys.out);
  section(body, kSeedTag, encoded(at.state, save::transferOrigin<Writer>));

  Writer file;
  file.raw(kMagic, sizeof kMagic);
  file.u32(kSaveVersion);
  file.u32(static_cast<std::uint32_t>(body.out.size()));
  file.out += body.out;
  // The sum covers the body only; decodeSave tests the magic, version and length by themselves.
  const common::Digest sum = common::sha256(body.out);
  file.raw(sum.data(), sum.size());
  return file.out;
}

Result<SaveContents> decodeSave(std::string_view bytes) {
  if (bytes.empty()) return fail("the file is empty");
  // The size is tested first, so that neither the comparison nor the header reader below can run
  // past the end.
  if (bytes.size() < kHeader + kSum || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a DARK ZONE saved game");
  Reader head(bytes.substr(sizeof kMagic, 8));
  std::uint32_t version = 0, size = 0;
  head.u32(version);
  head.u32(size);
  if (version != 1 && version != kSaveVersion) return fail("from another version of the game");
  // The size must match exactly: a body of 1000 bytes needs a file of 1048. The body and the sum
  // are taken by these offsets next, so this has to come before them.
  if (bytes.size() != kHeader + std::size_t{size} + kSum) return fail("the file is cut short or too long");
  const std::string_view body = bytes.substr(kHeader, size);
  const common::Digest sum = common::sha256(body);
  if (std::memcmp(sum.data(), bytes.data() + kHeader + size, sum.size()) != 0)
    return fail("the file is damaged (bad checksum)");

  Result<SaveContents> out = version == 1 ? save::decodeFormat1(body) : decodeSections(body);
  if (!out) return out;
  // Both formats pass through here, since the field ranges alone admit states that cannot stand at
  // a prompt.
  if (const Status plausible = plausibleAtAPrompt(out->state); !plausible) return fail(plausible.error());
  return out;
}

// Nothing is checked here, so `saved` should come from a successful decodeSave.
void restoreSave(const SaveContents& saved, engine::Game& g) {
  const ConsoleState& c = saved.console;
  g.s = saved.state;
  g.con.restoreScreen(c.screen);
  // Blinking goes in as 16 added to the foreground: colour 7 blinking is set as 23. consoleStateOf
  // takes the two apart again.
  g.con.setColor(c.fg + (c.blink ? 16 : 0), c.bg);
  g.con.setCapsLock(c.capsLock);
  g.con.setKeyLine(c.keyLine);
  for (int k = 1; k <= 10; ++k) g.con.setFunctionKey(k, c.keys[k]);
  g.con.keyHistory() = saved.keys;
}

}  // namespace app
