// Writing and reading replay codes, and the result line.
//
// A code is "DZ", the format's number, then base64url of: a byte of flags
// (short version, daily, a document read), the seed (two bytes, high
// first), the outcome's fingerprint (four bytes, high first), the release (a
// byte of its length, then its characters), the document's digest (32
// bytes, when one was read), the keys packed four bits at a time, and a
// check value: the first 8 bytes of the SHA-256 of "DZ1" and all the bytes
// before it.
//
// The keys: a game's keys are mostly digits and Enter, so the fourteen keys
// typed most take one four-bit step each, sixteen more take two (a step of
// 14, then which of them), and every other key three (a step of 15, then its
// place among the 240 left, in two steps). An odd count of steps ends in a
// lone step of 15. Each key has one way to be written, and base64url one
// text for the bytes, so a game has exactly one code.
#include "replays/share_code.h"

#include <array>

#include "common/base64url.h"
#include "common/hex.h"
#include "common/sha256.h"
#include "log/log_keys.h"
#include "log/log_listing.h"

namespace app {
namespace {

constexpr char kFormat = '1';
constexpr std::size_t kCheckBytes = 8;
constexpr std::uint8_t kShortFlag = 1, kDailyFlag = 2, kDocumentFlag = 4;
constexpr std::size_t kDigestBytes = 32;
// The flags, the seed, the outcome's fingerprint and the release's length.
constexpr std::size_t kFixedBytes = 8;

std::uint32_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// Every key a log can hold, as one number: a PC character code 0-255, then
// Enter, Backspace, a secret character, a wrong secret character, F1-F10.
constexpr int kEnterSymbol = 256, kBackspaceSymbol = 257, kSecretSymbol = 258, kWrongSecretSymbol = 259;
constexpr int kF1Symbol = 260, kSymbols = 270;

constexpr int kSingleSteps = 14;  // steps 0-13 are a key each
constexpr int kPairStep = 14, kTripleStep = 15;
constexpr int kSingles[kSingleSteps] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                        kEnterSymbol, '.', ' ', kSecretSymbol};
// After a step of 14: answers to yes-or-no questions, the signs and marks of
// numbers, the commas and quotes of text, Backspace, a wrong secret
// character, and F7-F10, which type commands.
constexpr int kPairs[16] = {'Y', 'N', 'y', 'n', '-', '+', 'E', 'e', ',', '"', kBackspaceSymbol, kWrongSecretSymbol,
                            kF1Symbol + 6, kF1Symbol + 7, kF1Symbol + 8, kF1Symbol + 9};
constexpr int kTriples = kSymbols - kSingleSteps - 16;

// For every key, how it is packed: its step, and the place that follows the
// step for a pair (0-15) or a triple (0-239); and for every place of a
// triple, its key.
struct Packing {
  std::array<int, kSymbols> step{};
  std::array<int, kSymbols> place{};
  std::array<int, kTriples> tripleKey{};
};

constexpr Packing makePacking() {
  Packing p;
  for (int s = 0; s < kSymbols; ++s) p.step[s] = kTripleStep;
  for (int k = 0; k < kSingleSteps; ++k) p.step[kSingles[k]] = k;
  for (int k = 0; k < 16; ++k) {
    p.step[kPairs[k]] = kPairStep;
    p.place[kPairs[k]] = k;
  }
  int next = 0;
  for (int s = 0; s < kSymbols; ++s)
    if (p.step[s] == kTripleStep) {
      p.place[s] = next;
      p.tripleKey[next++] = s;
    }
  return p;
}
constexpr Packing kPacking = makePacking();

int symbolOf(const LoggedKey& k) {
  switch (k.kind) {
    case LoggedKey::Kind::Char: return k.code;
    case LoggedKey::Kind::Enter: return kEnterSymbol;
    case LoggedKey::Kind::Backspace: return kBackspaceSymbol;
    case LoggedKey::Kind::Secret: return kSecretSymbol;
    case LoggedKey::Kind::WrongSecret: return kWrongSecretSymbol;
    case LoggedKey::Kind::Function: return kF1Symbol + k.code - 1;
  }
  return 0;
}

LoggedKey keyOf(int symbol) {
  if (symbol < kEnterSymbol) return LoggedKey::ch(static_cast<std::uint8_t>(symbol));
  switch (symbol) {
    case kEnterSymbol: return {LoggedKey::Kind::Enter, 0};
    case kBackspaceSymbol: return {LoggedKey::Kind::Backspace, 0};
    case kSecretSymbol: return LoggedKey::secret();
    case kWrongSecretSymbol: return LoggedKey::wrongSecret();
    default: return {LoggedKey::Kind::Function, static_cast<std::uint8_t>(symbol - kF1Symbol + 1)};
  }
}

// How long a key is in the log's escaped text.
std::size_t escapedLength(const LoggedKey& k) {
  switch (k.kind) {
    case LoggedKey::Kind::Char:
      if (k.code == '\\' || k.code == '\t') return 2;
      return k.code >= 32 && k.code < 127 ? 1 : 4;
    case LoggedKey::Kind::Function: return 4;
    default: return 2;
  }
}

// Four-bit steps, two to a byte, the first in the high half.
class Steps {
 public:
  void put(int step) {
    if (half_) {
      bytes_.back() = static_cast<char>(static_cast<std::uint8_t>(bytes_.back()) | step);
    } else {
      bytes_ += static_cast<char>(step << 4);
    }
    half_ = !half_;
  }
  std::string finish() {
    if (half_) put(kTripleStep);
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  bool half_ = false;
};

std::string checkValue(std::string_view body) {
  common::Sha256 sum;
  sum.update(kCodePrefix);
  sum.update(std::string_view(&kFormat, 1));
  sum.update(body);
  const common::Digest d = sum.finish();
  return std::string(reinterpret_cast<const char*>(d.data()), kCheckBytes);
}

// The values of a game as its code reads them back, checked as the log
// checks them.
Result<void> checkFields(const SharedGame& g) {
  if (!isReleaseName(g.release)) return fail("its release is not digits and dots");
  if (g.keys.empty()) return fail("it holds no keys");
  if (g.keys.size() > kMaxKeysText) return fail("it holds more keys than the log keeps");
  return {};
}

// Reads the packed bytes back, a step at a time.
class StepReader {
 public:
  explicit StepReader(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ == 2 * bytes_.size(); }
  bool atLast() const { return at_ + 1 == 2 * bytes_.size(); }
  int next() {
    const auto b = static_cast<std::uint8_t>(bytes_[at_ / 2]);
    return at_++ % 2 == 0 ? b >> 4 : b & 15;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

Result<std::string> unpackKeys(std::string_view packed) {
  std::vector<LoggedKey> keys;
  std::size_t escaped = 0;
  StepReader steps(packed);
  while (!steps.done()) {
    const int step = steps.next();
    int symbol = 0;
    if (step < kSingleSteps) {
      symbol = kSingles[step];
    } else if (step == kPairStep) {
      if (steps.done()) return fail("it is cut short");
      symbol = kPairs[steps.next()];
    } else if (steps.done()) {
      break;  // the lone step that ends an odd count
    } else {
      if (steps.atLast()) return fail("it is cut short");
      const int place = steps.next() * 16 + steps.next();
      if (place >= kTriples) return fail("a key in it is not one the game reads");
      symbol = kPacking.tripleKey[place];
    }
    keys.push_back(keyOf(symbol));
    escaped += escapedLength(keys.back());
    if (escaped > kMaxKeysText) return fail("it holds more keys than the log keeps");
  }
  return escapeKeys(keys);
}

}  // namespace

std::uint32_t outcomeFingerprint(const LogRecord& r) {
  const std::string outcome = std::string(endingWord(r.ending)) + "\t" + r.rating + "\t" + r.stardatesUsed + "\t" +
                              std::to_string(r.zargothsDestroyed) + "\t" + std::to_string(r.zargothsStart);
  const common::Digest d = common::sha256(outcome);
  return static_cast<std::uint32_t>(d[0]) << 24 | static_cast<std::uint32_t>(d[1]) << 16 |
         static_cast<std::uint32_t>(d[2]) << 8 | d[3];
}

Result<SharedGame> sharedGameOf(const LogRecord& r) {
  if (!r.hasReplay() || !r.seed) return fail("the captain's log kept no replay of it");
  SharedGame g;
  g.release = r.release;
  g.shortVersion = r.shortVersion;
  g.seed = *r.seed;
  g.daily = r.daily;
  g.document = r.document;
  g.keys = r.keys;
  g.outcome = outcomeFingerprint(r);
  return g;
}

Result<std::string> encodeShareCode(const SharedGame& g) {
  if (Result<void> ok = checkFields(g); !ok) return fail(ok.error());
  const Result<std::vector<LoggedKey>> keys = unescapeKeys(g.keys);
  if (!keys) return fail(keys.error());
  if (!g.document.empty() && g.document.size() != 2 * kDigestBytes) return fail("the document's digest is not SHA-256");

  std::string body;
  body += static_cast<char>((g.shortVersion ? kShortFlag : 0) | (g.daily ? kDailyFlag : 0) |
                            (g.document.empty() ? 0 : kDocumentFlag));
  body += static_cast<char>(g.seed >> 8);
  body += static_cast<char>(g.seed & 0xFF);
  for (int shift = 24; shift >= 0; shift -= 8) body += static_cast<char>((g.outcome >> shift) & 0xFF);
  body += static_cast<char>(g.release.size());
  body += g.release;
  for (std::size_t k = 0; k < g.document.size(); k += 2) {
    const int hi = common::hexValue(g.document[k]), lo = common::hexValue(g.document[k + 1]);
    if (hi < 0 || lo < 0) return fail("the document's digest is not SHA-256 in hex");
    body += static_cast<char>(hi * 16 + lo);
  }
  Steps steps;
  for (const LoggedKey& k : *keys) {
    const int s = symbolOf(k);
    const int step = kPacking.step[s], place = kPacking.place[s];
    steps.put(step);
    if (step == kPairStep) steps.put(place);
    if (step == kTripleStep) {
      steps.put(place >> 4);
      steps.put(place & 15);
    }
  }
  body += steps.finish();
  return std::string(kCodePrefix) + kFormat + common::toBase64Url(body + checkValue(body));
}

Result<std::string> shareCodeOf(const LogRecord& record) {
  const Result<SharedGame> game = sharedGameOf(record);
  if (!game) return fail(game.error());
  return encodeShareCode(*game);
}

Result<SharedGame> decodeShareCode(std::string_view code) {
  if (code.substr(0, kCodePrefix.size()) != kCodePrefix || code.size() == kCodePrefix.size() ||
      code[kCodePrefix.size()] < '1' || code[kCodePrefix.size()] > '9')
    return fail("it is not a replay code (those start with DZ1)");
  if (code[kCodePrefix.size()] != kFormat)
    return fail("it comes from a newer release (format " + std::string(1, code[kCodePrefix.size()]) + ")");
  const std::string_view text = code.substr(kCodePrefix.size() + 1);
  if (text.size() > kMaxCodeLength) return fail("it is longer than any code");
  for (char c : text)
    if (!common::isBase64UrlCharacter(c)) return fail("it holds a character no code has");
  const std::optional<std::string> bytes = common::fromBase64Url(text);
  // The fixed fields and the check value at the least.
  const char* const damaged = "it is damaged or cut short";
  if (!bytes || bytes->size() < kFixedBytes + kCheckBytes) return fail(damaged);
  const std::string_view body = std::string_view(*bytes).substr(0, bytes->size() - kCheckBytes);
  if (checkValue(body) != std::string_view(*bytes).substr(body.size())) return fail(damaged);

  SharedGame g;
  const auto flags = static_cast<std::uint8_t>(body[0]);
  if ((flags & ~(kShortFlag | kDailyFlag | kDocumentFlag)) != 0) return fail("it holds a value no game has");
  g.shortVersion = (flags & kShortFlag) != 0;
  g.daily = (flags & kDailyFlag) != 0;
  g.seed = static_cast<std::uint16_t>(byteAt(body, 1) << 8 | byteAt(body, 2));
  for (std::size_t k = 3; k < 7; ++k) g.outcome = g.outcome << 8 | byteAt(body, k);
  std::size_t at = kFixedBytes;
  const std::size_t releaseLength = byteAt(body, kFixedBytes - 1);
  if (body.size() - at < releaseLength) return fail("it is cut short");
  g.release = body.substr(at, releaseLength);
  at += releaseLength;
  if ((flags & kDocumentFlag) != 0) {
    if (body.size() - at < kDigestBytes) return fail("it is cut short");
    common::Digest d{};
    for (std::size_t k = 0; k < kDigestBytes; ++k) d[k] = static_cast<std::uint8_t>(body[at + k]);
    g.document = common::toHex(d);
    at += kDigestBytes;
  }
  Result<std::string> keys = unpackKeys(body.substr(at));
  if (!keys) return fail(keys.error());
  g.keys = std::move(*keys);
  if (Result<void> ok = checkFields(g); !ok) return fail(ok.error());
  return g;
}

std::string resultLine(const LogRecord& record) {
  constexpr int kZargothsCell = 5, kStardatesCell = 6;
  static_assert(std::string_view(kListingHeadings[kZargothsCell]) == "ZARGOTHS" &&
                std::string_view(kListingHeadings[kStardatesCell]) == "STARDATES");
  const ListingRow cells = listingRow(record, 1);
  return record.time.substr(0, 10) + (record.daily ? " daily" : "") + ": " +
         std::string(endingWord(record.ending)) + ", ZARGOTHS " + cells[kZargothsCell] + ", stardates " +
         cells[kStardatesCell] + (record.rating.empty() ? ", no rating" : ", rating " + record.rating);
}

}  // namespace app
