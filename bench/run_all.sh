#!/usr/bin/env bash
# Every measurement of the game in one run, printed as Markdown tables: the
# Debian build (build-release) and the portable build (build-static) against
# four small curses games from the Debian archive, started in turn in
# pseudo-terminals (start-up, resident memory with its breakdown by mapping,
# what each does when its keyboard is gone); the time from a key to the
# screen's answer and a million typed commands, with saving on as in a
# player's game; idle processor time; commands per second through engine
# and console; bytes per redraw of the curses backend.
# Builds what it needs and installs the peer games and python3 when missing
# (apt, with sudo when not root). Takes a few minutes. Not part of CI.
#   Usage: bench/run_all.sh [runs]    (start-ups per program, default 51)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-51}"

bash scripts/install_packages.sh greed freesweep robotfindskitten nsnake python3
bash scripts/setup.sh >/dev/null
[ -x build/darkzone_bench ] || { echo "darkzone_bench was not built (libbenchmark-dev missing?)" >&2; exit 1; }
bash scripts/package.sh --build-only >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "Benchmarks of engine, console and curses output (10 repetitions)..." >&2
build/darkzone_bench --benchmark_filter='BM_CommandMix|BM_CommandsPerSecond|BM_RedrawBytes' \
  --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/bench.json" 2>/dev/null
echo "The game's two builds and its peers in pseudo-terminals (typed commands for up to a minute)..." >&2
python3 bench/pty_measure.py json --runs "$runs" \
  --game "Debian build=build-release/darkzone" --game "portable build=build-static/darkzone" \
  --peer "/usr/games/greed=Hit '?' for help." \
  --peer "/usr/games/freesweep=Enter the grid height" \
  --peer "/usr/games/robotfindskitten=Press any key to start." \
  --peer "/usr/games/nsnake=Quit" >"$work/pty.json"

python3 bench/report.py "$work/bench.json" "$work/pty.json"
