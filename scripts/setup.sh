#!/usr/bin/env bash
# Installs what the build needs (Debian packages, with sudo when not root),
# configures and builds the game, its tests and benchmarks into build/.
# With DARKZONE_WITH_WEB=1 (the test command) it also installs what the
# browser version and its test need: emscripten, node-acorn, terser, the
# screen font and the tools that cut it down and draw the icons, brotli,
# chromium, node.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libvterm-dev tmux ${DARKZONE_EXTRA_PACKAGES:-})
if [ "${DARKZONE_WITH_WEB:-0}" = 1 ]; then
  packages+=(emscripten node-acorn terser fonts-dejavu-core fonttools python3-brotli librsvg2-bin brotli chromium)
  # Node.js may come from elsewhere than Debian (the browser test needs node 20).
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
bash scripts/install_packages.sh "${packages[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DARKZONE_CMAKE_FLAGS:-} >/dev/null
cmake --build build
