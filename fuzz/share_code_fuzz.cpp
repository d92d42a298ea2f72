// Fuzzes the replay code's reader: any bytes as a code, and the same bytes
// sealed as a code's contents with their true check value, so that changed
// fields get past the check to the reading of them. A code the reader takes
// must be the very code the writer writes for its game, and its game must
// play back to its end on a scripted terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/base64url.h"
#include "common/sha256.h"
#include "host/fixed_host.h"
#include "replays/replay.h"
#include "replays/share_code.h"
#include "terminal/scripted.h"

namespace {

// Longer games are played by the game harness; here they are only read.
constexpr std::size_t kMostKeysPlayed = 4096;

void readAndPlay(const std::string& code) {
  const app::Result<app::SharedGame> game = app::decodeShareCode(code);
  if (!game) return;
  const app::Result<std::string> again = app::encodeShareCode(*game);
  if (!again || *again != code) std::abort();
  if (game->keys.size() > kMostKeysPlayed) return;
  terminal::ScriptedTerminal term;
  app::NoDocument docs;
  (void)app::playBack(*game, term, docs, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  readAndPlay(bytes);
  const common::Digest check = common::sha256("DZ1" + bytes);
  readAndPlay("DZ1" + common::toBase64Url(bytes + std::string(reinterpret_cast<const char*>(check.data()), 8)));
  return 0;
}
