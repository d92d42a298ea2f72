// Fuzzes the instructions document: any bytes as DARKZONE.DOC, read from a
// real file the way the game reads it, shown by a game whose player asks for
// the instructions and presses Enter at every pause.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "host/instructions.h"
#include "terminal/scripted.h"

namespace {

// The folder the document is written to, made once and removed when the
// fuzzer exits, so runs leave nothing in the temporary folder.
std::string scratch;

void removeScratch() {
  std::remove((scratch + "/DARKZONE.DOC").c_str());
  rmdir(scratch.c_str());
}

std::string scratchDirectory() {
  if (scratch.empty()) {
    char tmpl[] = "/tmp/darkzone-doc-fuzz-XXXXXX";
    if (const char* d = mkdtemp(tmpl)) {
      scratch = d;
      std::atexit(removeScratch);
    } else {
      return "/tmp";
    }
  }
  return scratch;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = scratchDirectory();
  if (std::FILE* f = std::fopen((dir + "/DARKZONE.DOC").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  terminal::ScriptedTerminal term;
  term.type(" ");
  term.line("2");
  term.line("PW");
  term.line("Y");
  for (int k = 0; k < 200; ++k) term.line("");
  console::Console con(term);
  app::FixedClock clock;
  app::DocumentFiles docs({dir});
  app::FixedRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = 1;
  engine::runGame(game);
  return 0;
}
