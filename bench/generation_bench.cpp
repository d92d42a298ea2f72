// How many new games the engine builds per second: start-up, the version and
// password questions, the 64 quadrants, the orders, the first quadrant entry
// and the first short-range scan drawn, up to the first "COMMAND:", through
// the scripted backend. Each game uses another seed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "terminal/scripted.h"

namespace {

void firstScreens(benchmark::State& state) {
  const std::string version = std::to_string(state.range(0));
  app::FixedClock clock;
  app::FixedRandomBytes saltSource;
  app::NoDocument docs;
  std::uint16_t seed = 0;
  for (auto _ : state) {
    terminal::ScriptedTerminal term;
    console::Console con(term);
    engine::Game game(con, clock, docs, saltSource);
    game.seedOverride = seed++;
    term.type(" ");
    term.line(version);
    term.line("SECRET");
    term.line("N");
    engine::runGame(game);  // ends at the first "COMMAND:" when the keys run out
    benchmark::DoNotOptimize(con.screen().at(1, 1).code);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 1 ? "short version" : "regular version");
}
BENCHMARK(firstScreens)->Arg(1)->Arg(2);

}  // namespace
