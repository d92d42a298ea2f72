#!/usr/bin/env bash
# Measures the game as a player starts it in a terminal: the time from exec to
# the title on screen, the processor time used in 10 s idle at the title and
# at the COMMAND: prompt, and the resident memory at the prompt. Runs the
# built binary in its own pseudo-terminal (TERM=xterm-256color, 80 x 24)
# through bench/pty_measure.py, which bench/run_all.sh also uses.
# Not part of CI.  Usage: bench/measure_startup.sh [path/to/darkzone] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/darkzone}"
runs="${2:-20}"
[ -x "$binary" ] || { echo "no game binary at $binary (build it first)" >&2; exit 1; }
exec python3 bench/pty_measure.py report "$binary" "$runs"
