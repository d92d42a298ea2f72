// Throughput of the console's number format and of the command prompt on the
// scripted backend. Reported as items per second.
#include <benchmark/benchmark.h>

#include <string>

#include "frame/console.h"
#include "frame/game.h"
#include "game/run.h"
#include "host/fixed_host.h"
#include "terminal/scripted.h"

namespace {

void BM_FormatNumber(benchmark::State& state) {
  float x = 1.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(console::formatNumber(x));
    x = x * 1.37f + 0.11f;
    if (x > 1e6f) x = 0.001f;  // the range game numbers live in
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatNumber);

// A full screen of numbers: 24 rows of 5 numbers in print zones.
void BM_PrintScreenOfNumbers(benchmark::State& state) {
  terminal::ScriptedTerminal term;
  console::Console con(term);
  float x = 2345.5f;
  for (auto _ : state) {
    for (int r = 0; r < 24; ++r) {
      for (int k = 0; k < 5; ++k) con.printNumber(x += 0.25f, console::End::Zone);
    }
  }
  state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_PrintScreenOfNumbers);

// Commands through prompt and dispatch: keys queued, the loop run until they
// are used up.
void BM_CommandsPerSecond(benchmark::State& state) {
  const char* mix[] = {"97", "1.5", "16", "100", "-1"};
  const int batch = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    terminal::ScriptedTerminal term;
    console::Console con(term);
    app::FixedClock clock;
    app::NoDocument docs;
    app::FixedRandomBytes saltSource;
    engine::Game game(con, clock, docs, saltSource);
    for (int k = 0; k < batch; ++k) term.line(mix[k % 5]);
    state.ResumeTiming();
    engine::runGame(game, engine::Entry::CommandInput);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_CommandsPerSecond)->Unit(benchmark::kMillisecond);

// The commands a player repeats most, on a generated game (seed 1, regular
// version) standing at its first "COMMAND:": the short-range scan, the
// position report, the known-galaxy map, the command menu, and an invalid
// number. None of them passes time, so one game serves every batch.
// With an argument k from 0 to 4, only the k-th command of the mix, to see
// what each costs.
void BM_CommandMix(benchmark::State& state) {
  const char* all[] = {"1", "14", "15", "98", "97"};
  const char* mix[5];
  for (int k = 0; k < 5; ++k) mix[k] = state.range(0) < 0 ? all[k] : all[state.range(0)];
  const int batch = 10000;
  terminal::ScriptedTerminal term;
  console::Console con(term);
  app::FixedClock clock;
  app::NoDocument docs;
  app::FixedRandomBytes saltSource;
    engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = 1;
  term.type(" ");
  term.line("2");
  term.line("SECRET");
  term.line("N");
  engine::runGame(game);  // to the first "COMMAND:", where the keys run out
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < batch; ++k) term.line(mix[k % 5]);
    state.ResumeTiming();
    engine::runGame(game, engine::Entry::CommandInput);
  }
  // The last command of a batch is the invalid one: its answer must be on
  // screen, or the commands never ran.
  std::string text;
  for (int r = 1; r <= terminal::kRows; ++r)
    for (const auto& cell : con.screen().row(r)) text += static_cast<char>(cell.code);
  if (state.range(0) < 0 && text.find("INVALID COMMAND ?") == std::string::npos)
    state.SkipWithError("the commands did not run");
  state.SetLabel(state.range(0) < 0 ? "1, 14, 15, 98, 97" : all[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_CommandMix)->Arg(-1)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
