// Fuzzes the saved-game loader: any bytes as a save file. A file the loader
// accepts must then play on safely for a few commands. The bytes are also
// tried resealed (true length and checksum written in), so that changed
// fields get past the checksum and reach the loader's field checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/sha256.h"
#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "saves/save_game.h"
#include "terminal/scripted.h"

namespace {
// The file's layout: 8 bytes of magic, version and body length (32 bits,
// little-endian each), the body, then the body's SHA-256.
constexpr std::size_t kHeader = 16, kSum = 32;

std::string resealed(const std::string& bytes) {
  if (bytes.size() < kHeader + kSum) return bytes;
  std::string body = bytes.substr(kHeader, bytes.size() - kHeader - kSum);
  std::string out = bytes.substr(0, kHeader - 4);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((body.size() >> (8 * k)) & 0xFF);
  out += body;
  const common::Digest sum = common::sha256(body);
  out.append(reinterpret_cast<const char*>(sum.data()), sum.size());
  return out;
}

void loadAndPlay(const std::string& bytes) {
  terminal::ScriptedTerminal term;
  console::Console con(term);
  app::FixedClock clock;
  app::NoDocument docs;
  app::FixedRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  const app::Result<app::SaveContents> saved = app::decodeSave(bytes);
  if (!saved) return;
  app::restoreSave(*saved, game);
  for (const char* c : {"1", "2", "15", "98", "99", "14", "5", "13", "0", "3", "1", "4", "5", "4", "2"})
    term.line(c);
  engine::runGame(game, engine::Entry::CommandInput);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  loadAndPlay(bytes);
  const std::string sealed = resealed(bytes);
  if (sealed != bytes) loadAndPlay(sealed);
  return 0;
}
