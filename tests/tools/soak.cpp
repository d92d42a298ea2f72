// The long runs, kept out of the test suite: a soak of a million random
// commands in one session, and a campaign of many seeded games counting how
// each one ended. An alarm ends the run if the game stops making progress.
//   darkzone_soak soak [COMMANDS] [SEED]
//   darkzone_soak campaign [SEEDS] [FIRST_SEED]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "host/instructions.h"
#include "tools/random_player.h"

namespace {

// Reads the resident set size from Linux's procfs. The 6 steps past "VmRSS:", atol skips the
// blanks and stops at the unit; -1 means the file or the line was not found.
long residentKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Shared by both modes. Lowest and highest coincide only if every frame value measured was the
// same, hence "constant".
void printEndings(const reliability::SoakResult& r) {
  for (const auto& [e, n] : r.endings) std::printf("  %-40s %ld\n", reliability::endingName(e), n);
  std::printf("  games %ld, with no ending recognised %ld, left without the play-again question %ld\n",
              r.games, r.unnamedEndings, r.exits);
  std::printf("  frame at COMMAND: lowest %#lx highest %#lx (%s)\n", static_cast<unsigned long>(r.lowFrame),
              static_cast<unsigned long>(r.highFrame), r.lowFrame == r.highFrame ? "constant" : "VARIES");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "soak";
  if (mode == "soak") {
    const long commands = argc > 2 ? std::atol(argv[2]) : 1000000;
    const unsigned long seed = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1;
    // Zero marks that no progress report has come yet; the first one sets the baseline that the
    // final line compares with.
    long startKb = 0;
    std::printf("before the first command, RSS %ld kB\n", residentKb());
    // Unhandled, SIGALRM kills the process. Each progress report sets the alarm anew, so the limit
    // is 600 seconds between reports, not for the whole run.
    alarm(600);
    app::DocumentFiles document({DARKZONE_SOURCE_DIR "/data"});
    const reliability::SoakResult r = reliability::soak(commands, seed, [&](long done) {
      const long kb = residentKb();
      if (startKb == 0) startKb = kb;
      std::printf("%ld commands, RSS %ld kB\n", done, kb);
      // A death by SIGALRM does not flush stdio, so without this a piped run would lose its last
      // reports.
      std::fflush(stdout);
      alarm(600);
    }, &document);
    std::printf("soak: %ld commands, RSS after the first tenth %ld kB, at the end %ld kB\n", r.commands,
                startKb, residentKb());
    printEndings(r);
    // Success needs the full number of commands played and an unchanging frame.
    return r.commands == commands && r.lowFrame == r.highFrame ? 0 : 1;
  }
  if (mode == "campaign") {
    const int seeds = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int first = argc > 3 ? std::atoi(argv[3]) : 1;
    reliability::SoakResult total;
    // Starts at the maximum so that the first batch's value wins the std::min below.
    total.lowFrame = UINTPTR_MAX;
    // Batches of up to 100 seeds, each with its own 300 seconds: 250 seeds from 1 run as 1-100,
    // 101-200 and 201-250, the last sized 251 - 201 = 50.
    for (int s = first; s < first + seeds; s += 100) {
      alarm(300);
      const reliability::SoakResult r = reliability::campaign(s, std::min(100, first + seeds - s), 600);
      total.commands += r.commands;
      total.games += r.games;
      total.unnamedEndings += r.unnamedEndings;
      total.exits += r.exits;
      for (const auto& [e, n] : r.endings) total.endings[e] += n;
      total.lowFrame = std::min(total.lowFrame, r.lowFrame);
      total.highFrame = std::max(total.highFrame, r.highFrame);
    }
    // The subtraction relies on a seed adding at most one finished game.
    std::printf("campaign: %d seeds, %ld commands, %ld games still going at 600 commands\n", seeds,
                total.commands, seeds - total.games);
    printEndings(total);
    return 0;
  }
  std::fprintf(stderr, "usage: darkzone_soak soak [COMMANDS] [SEED] | campaign [SEEDS] [FIRST]\n");
  return 2;
}
