#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan), replays the seed
# corpus and then fuzzes each harness for SECONDS (default 60).
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
DARKZONE_EXTRA_PACKAGES="clang libclang-rt-14-dev" bash scripts/setup.sh >/dev/null
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDARKZONE_FUZZ=ON \
  -DDARKZONE_SANITIZE=ON -DDARKZONE_TESTS=OFF -DDARKZONE_BENCH=OFF >/dev/null
cmake --build build-fuzz
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for h in game document save share_code; do
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$h/." "$work/"
  echo "=== $h: replaying the corpus ==="
  "build-fuzz/${h}_fuzz" -runs=0 "fuzz/corpus/$h"
  echo "=== $h: fuzzing for ${seconds}s ==="
  "build-fuzz/${h}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work" "fuzz/corpus/$h" 2>&1 | tail -n 12
  rm -rf "$work"
done
