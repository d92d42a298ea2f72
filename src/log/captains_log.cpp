// Making, writing and reading back the records of the captain's log.
#include "log/captains_log.h"

#include <algorithm>
#include <cmath>

#include "frame/console.h"
#include "host/calendar.h"
#include "host/host.h"

namespace app {
namespace {

// The first field of every line: the log's name and the version of its
// format. The second format is the first with the game's id after the tag.
constexpr std::string_view kTagPrefix = "DZLOG";
constexpr std::string_view kTag = "DZLOG1";
constexpr std::string_view kTagWithId = "DZLOG2";
// A first-format line is the tag, thirteen values and the checksum. The second format adds the id,
// so parseLine expects 16 fields there.
constexpr std::size_t kFieldCount = 15;  // of the first format, the tag and the checksum included
constexpr std::size_t kMostIdLength = 32;
constexpr std::size_t kChecksumLength = 16;
// The largest count zargothCount can return from its four digits; raising this means widening that
// limit too.
constexpr int kMostZargoths = 9999;

// In the order of the Ending enumerators: endingWord indexes the table by the enum's value and
// endingNamed turns an index back into one. Logged lines hold these words, so a changed word makes
// older lines with it read as damaged.
constexpr std::string_view kEndingWords[kEndingCount] = {
    "victory", "destroyed", "time-up",   "abandoned",  "captured",
    "self-destruct", "entropy", "supernova", "implosion", "teleporter",
};

// True when `text` is exactly what the game prints for some number.
bool isGameNumber(std::string_view text) {
  // The number is parsed and printed again, and the result must equal the text. Each value so has
  // a single spelling in the log, and a record read back compares equal to the one written.
  if (text.empty() || text.size() > 16) return false;
  const console::NumberReading r = console::parseNumber(text);
  return r.status == console::NumberReading::Status::Ok && console::formatNumberTrimmed(r.value) == text;
}

// A count of ZARGOTHS: 0 to 9999 in plain digits.
std::optional<int> zargothCount(std::string_view text) {
  // A leading zero is refused, so "0" passes and "07" does not. Four characters at most also keep
  // the sum below from overflowing.
  if (text.empty() || text.size() > 4 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// SHA-256 is 32 bytes, hence 64 hex digits; upper-case letters are refused.
bool isDigest(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string checksum(std::string_view body) { return common::toHex(common::sha256(body)).substr(0, kChecksumLength); }

// Empty fields are kept, so "a", two tabs and "b" give three fields, the middle one empty. A game
// without keys therefore still has its full count. The views point into the line and are valid
// only as long as its text.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Every field but the keys is checked here; the keys by the caller, which
// knows whether it has them yet.
Result<void> check(const LogRecord& r) {
  // Both makeRecord and parseLine end in this check, so what may be written and what may be read
  // follow the same rules.
  if (!isIsoTime(r.time)) return fail("the time is not ISO 8601 with its offset");
  if (!isReleaseName(r.release)) return fail("the release is not digits and dots");
  if (!isGameNumber(r.stardatesUsed) || !isGameNumber(r.stardatesAllowed))
    return fail("the stardates are not the game's numbers");
  if (r.zargothsStart < 0 || r.zargothsStart > kMostZargoths || r.zargothsDestroyed < 0 ||
      r.zargothsDestroyed > r.zargothsStart)
    return fail("the ZARGOTHS destroyed do not fit the force");
  if (!r.rating.empty() && !isGameNumber(r.rating)) return fail("the rating is not the game's number");
  if (!r.document.empty() && !isDigest(r.document)) return fail("the document's digest is not SHA-256 in hex");
  // makeRecord has already cleared keys that would fail this test or the next, so these two can
  // only refuse a line read back.
  if (r.keys.size() > kMaxKeysText) return fail("the keys are longer than the log keeps");
  if (!r.keys.empty() && !r.seed) return fail("the keys of a game whose seed is unknown");
  if (!r.game.empty() && !isGameIdText(r.game)) return fail("the game's id is not lower-case letters, digits and dashes");
  return {};
}

}  // namespace

bool isReleaseName(std::string_view text) {
  // Refusing a dot at the front is also what lets the loop look at the character before a dot
  // without stepping outside the text. "1.0.0" passes; ".1", "1." and "1..0" do not.
  if (text.empty() || text.size() > 24 || text.front() == '.' || text.back() == '.') return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '.' && text[k - 1] == '.') return false;
    if (c != '.' && (c < '0' || c > '9')) return false;
  }
  return true;
}

// The value must be one of the kEndingCount endings, as nothing is tested here. makeRecord refuses
// others, and parseLine takes its endings from endingNamed.
std::string_view endingWord(Ending ending) { return kEndingWords[static_cast<int>(ending)]; }

bool isGameIdText(std::string_view text) {
  return !text.empty() && text.size() <= kMostIdLength && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-';
  });
}

std::optional<Ending> endingNamed(std::string_view word) {
  for (int k = 0; k < kEndingCount; ++k)
    if (kEndingWords[k] == word) return static_cast<Ending>(k);
  return std::nullopt;
}

Result<FinishedGame> finishedGameOf(const engine::Outcome& o, const console::KeyHistory& keys) {
  using engine::GameEnd;
  FinishedGame g;
  // There is no default case, so an ending added to GameEnd needs its own line here; without one
  // the game would be recorded with the initial value, Destroyed.
  switch (o.ending) {
    case GameEnd::None: return fail("the game has not ended");
    case GameEnd::Victory: g.ending = Ending::Victory; break;
    case GameEnd::ShipDestroyed: g.ending = Ending::Destroyed; break;
    case GameEnd::TimeUp: g.ending = Ending::TimeUp; break;
    case GameEnd::Abandoned: g.ending = Ending::Abandoned; break;
    case GameEnd::Captured: g.ending = Ending::Captured; break;
    case GameEnd::SelfDestruct: g.ending = Ending::SelfDestruct; break;
    case GameEnd::Entropy: g.ending = Ending::Entropy; break;
    case GameEnd::Supernova: g.ending = Ending::Supernova; break;
    case GameEnd::Implosion: g.ending = Ending::Implosion; break;
    case GameEnd::TeleporterFault: g.ending = Ending::Teleporter; break;
  }
  g.shortVersion = o.shortVersion;
  g.seed = o.seed;
  g.daily = o.daily;
  g.stardatesUsed = o.stardatesUsed;
  g.stardatesAllowed = o.stardatesAllowed;
  g.zargothsStart = o.zargothsStart;
  g.zargothsLeft = o.zargothsLeft;
  g.rating = o.rating;
  g.document = o.instructionsRead;
  if (keys.kept()) g.keys = keys.entries();
  return g;
}

Result<LogRecord> makeRecord(const FinishedGame& g) {
  // A missing rating stands as 0 here only to pass the finite test; the record still gets none.
  const float numbers[] = {g.stardatesUsed, g.stardatesAllowed, g.zargothsStart, g.zargothsLeft,
                           g.rating.value_or(0.0f)};
  // Tested first because the whole-number comparisons and the conversions to int below need finite
  // values.
  for (float x : numbers)
    if (!std::isfinite(x)) return fail("a number of the game is not finite");
  if (g.zargothsStart != std::floor(g.zargothsStart) || g.zargothsLeft != std::floor(g.zargothsLeft))
    return fail("a count of ZARGOTHS is not whole");
  if (static_cast<int>(g.ending) >= kEndingCount) return fail("the ending is unknown");
  // Every kind up to WrongSecret is accepted, so a kind placed after it in the enum is refused
  // until this test changes. Codes are checked for function keys only, 1 to 10.
  for (const LoggedKey& k : g.keys)
    if (static_cast<int>(k.kind) > static_cast<int>(LoggedKey::Kind::WrongSecret) ||
        (k.kind == LoggedKey::Kind::Function && (k.code < 1 || k.code > 10)))
      return fail("a key is not one a keyboard types");

  LogRecord r;
  Result<std::string> time = isoTime(g.endedAt, g.utcOffset);
  if (!time) return fail(time.error());
  r.time = *time;
  r.release = g.release;
  r.shortVersion = g.shortVersion;
  r.seed = g.seed;
  r.daily = g.daily;
  r.ending = g.ending;
  r.stardatesUsed = console::formatNumberTrimmed(g.stardatesUsed);
  r.stardatesAllowed = console::formatNumberTrimmed(g.stardatesAllowed);
  // The range must be known before the conversion to int, and a negative force would give the
  // clamp below an upper bound under its lower one. With 17 at the start and -2 left, the
  // difference of 19 is clamped to 17.
  if (g.zargothsStart < 0 || g.zargothsStart > kMostZargoths)
    return fail("the starting force is not 0 to 9999 ZARGOTHS");
  r.zargothsStart = static_cast<int>(g.zargothsStart);
  // A supernova can take more enemies than were left: all of the starting
  // force is then destroyed, and no more.
  r.zargothsDestroyed = static_cast<int>(std::clamp(g.zargothsStart - g.zargothsLeft, 0.0f, g.zargothsStart));
  // The optional is tested, not the number, so a rating of 0 is still recorded.
  if (g.rating) r.rating = console::formatNumberTrimmed(*g.rating);
  if (g.document) r.document = common::toHex(*g.document);
  // The size limit applies to this escaped text, not to the number of keys.
  r.keys = escapeKeys(g.keys);
  r.game = g.game;
  // Too long a game to replay, or one that cannot start the same way.
  if (r.keys.size() > kMaxKeysText || !r.seed) r.keys.clear();
  // The release and the id come from the caller unexamined; this is where a bad one is caught.
  if (Result<void> ok = check(r); !ok) return fail(ok.error());
  return r;
}

Result<LogRecord> recordOfEnding(const engine::Outcome& outcome, const console::KeyHistory& keys,
                                 const Moment& ended, const std::string& release, const std::string& id) {
  // A game still running fails here, before any record is begun.
  Result<FinishedGame> game = finishedGameOf(outcome, keys);
  if (!game) return fail(game.error());
  game->endedAt = ended.unixSeconds;
  game->utcOffset = ended.utcOffset;
  game->release = release;
  game->game = id;
  return makeRecord(*game);
}

// Nothing is checked here: the record should come from makeRecord or parseLine, since a stray tab
// in a value would shift the fields after it.
std::string formatLine(const LogRecord& r) {
  std::string body;
  body.reserve(256 + r.keys.size());
  auto field = [&](std::string_view text) {
    body += text;
    body += '\t';
  };
  if (r.game.empty()) {
    field(kTag);
  } else {
    field(kTagWithId);
    field(r.game);
  }
  // The order from here on is the one parseLine reads by index, f[1] to f[13]; change both
  // together.
  field(r.time);
  field(r.release);
  field(r.shortVersion ? "short" : "regular");
  field(r.seed ? std::to_string(*r.seed) : "-");
  field(r.daily ? "daily" : "-");
  field(endingWord(r.ending));
  field(r.stardatesUsed);
  field(r.stardatesAllowed);
  field(std::to_string(r.zargothsDestroyed));
  field(std::to_string(r.zargothsStart));
  field(r.rating.empty() ? std::string_view("-") : r.rating);
  field(r.document.empty() ? std::string_view("-") : r.document);
  field(r.keys);
  // The body ends with the tab after the keys, so the checksum covers that tab as well, and
  // parseLine sums the same span.
  return body + checksum(body);
}

ParsedLine parseLine(std::string_view line) {
  ParsedLine out;
  // A damaged result may carry a partly filled record, so the record counts only when the kind is
  // Record.
  auto damaged = [&](std::string reason) {
    out.kind = LineKind::Damaged;
    out.reason = std::move(reason);
    return out;
  };
  // Tested before the splitting and hashing, so an oversized line costs no more than this
  // comparison.
  if (line.size() > kMaxLineLength) return damaged("the line is longer than any record");
  const std::size_t tab = line.find('\t');
  const std::string_view tag = line.substr(0, tab);
  if (tag != kTag && tag != kTagWithId) {
    // Another version of the format: "DZLOG" and a number, then a tab.
    const std::string_view number = tag.substr(std::min(tag.size(), kTagPrefix.size()));
    // "DZLOG3" and a tab is foreign, while "DZLOG" alone or with five digits is damaged. A foreign
    // line's checksum is not looked at.
    const bool ours = tab != std::string_view::npos && tag.substr(0, kTagPrefix.size()) == kTagPrefix &&
                      !number.empty() && number.size() <= 4 &&
                      std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!ours) return damaged("the line is not a record of the log");
    out.kind = LineKind::Foreign;
    return out;
  }
  std::vector<std::string_view> f = splitTabs(line);
  const bool withId = tag == kTagWithId;
  // Every index into the fields below relies on this count.
  if (f.size() != kFieldCount + (withId ? 1 : 0)) return damaged("the line does not have the fields of a record");
  // The checksum is compared before any value is interpreted, so a later complaint concerns a line
  // whose sum matched.
  const std::size_t sumAt = line.size() - f.back().size();
  if (f.back() != checksum(line.substr(0, sumAt))) return damaged("the checksum does not match");

  LogRecord& r = out.record;
  if (withId) {
    // The id, then the fields of the first format in their places.
    r.game = f[1];
    // An empty id would pass check, where it means a first-format record, and formatLine would
    // then write the line back under the other tag.
    if (r.game.empty()) return damaged("the game's id is empty");
    // The time moves from f[2] to f[1], and so on, so one set of indices serves both formats.
    f.erase(f.begin() + 1);
  }
  r.time = f[1];
  r.release = f[2];
  if (f[3] != "short" && f[3] != "regular") return damaged("the version is neither short nor regular");
  r.shortVersion = f[3] == "short";
  if (f[4] != "-") {
    const Result<std::optional<std::uint16_t>> seed = parseSeed(std::string(f[4]).c_str());
    // Printing the seed again refuses other spellings: "007" is damaged even if parseSeed takes it
    // as 7.
    if (!seed || !*seed || std::to_string(**seed) != f[4]) return damaged("the seed is not 0 to 65535 or -");
    r.seed = **seed;
  }
  if (f[5] != "daily" && f[5] != "-") return damaged("the daily mark is neither daily nor -");
  r.daily = f[5] == "daily";
  const std::optional<Ending> ending = endingNamed(f[6]);
  if (!ending) return damaged("the ending is not one the game has");
  r.ending = *ending;
  r.stardatesUsed = f[7];
  r.stardatesAllowed = f[8];
  const std::optional<int> destroyed = zargothCount(f[9]), start = zargothCount(f[10]);
  if (!destroyed || !start) return damaged("a count of ZARGOTHS is not a number");
  r.zargothsDestroyed = *destroyed;
  r.zargothsStart = *start;
  if (f[11] != "-") r.rating = f[11];
  if (f[12] != "-") r.document = f[12];
  r.keys = f[13];
  if (Result<void> ok = check(r); !ok) return damaged(ok.error());
  // The keys are unescaped only to prove that they can be; the record keeps the escaped text.
  if (Result<std::vector<LoggedKey>> keys = unescapeKeys(r.keys); !keys) return damaged(keys.error());
  out.kind = LineKind::Record;
  return out;
}

// The parse status is not examined, because check has already held the rating of a made or parsed
// record to the game's number format.
std::optional<float> ratingValue(const LogRecord& record) {
  if (record.rating.empty()) return std::nullopt;
  return console::parseNumber(record.rating).value;
}

std::vector<std::size_t> bestRatings(const std::vector<std::optional<float>>& ratings, std::size_t n) {
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < ratings.size(); ++k)
    if (ratings[k]) order.push_back(k);
  // The stable sort leaves equal ratings in index order, oldest first. Ratings of 50, none, 80 and
  // 50 give the indices 0, 2, 3, sorted to 2, 0, 3; with n of 2 the answer is 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return *ratings[a] > *ratings[b]; });
  if (order.size() > n) order.resize(n);
  return order;
}

}  // namespace app
