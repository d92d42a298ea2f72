#!/usr/bin/env bash
# Set everything up, then start the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
exec ./build/darkzone "$@"
