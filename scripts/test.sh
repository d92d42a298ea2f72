#!/usr/bin/env bash
# Set everything up, then run the whole test suite: the unit and game tests,
# then the browser version in headless Chromium: against the native game,
# on desktop and phone screens, kept across reloads, offline, and failing
# plainly.
set -euo pipefail
cd "$(dirname "$0")/.."
DARKZONE_WITH_WEB=1 bash scripts/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "=== browser version: build, then the page in headless Chromium ==="
bash web/build.sh
(cd web && npm ci --no-audit --no-fund --loglevel=error && npm test)
