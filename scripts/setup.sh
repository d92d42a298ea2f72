#!/usr/bin/env bash
# Installs what the build needs (Debian packages, with sudo when not root),
# configures and builds the game, its tests and benchmarks into build/.
# With DARKZONE_WITH_WEB=1 (the test command) it also installs what the
# browser version and its test need: emscripten, node-acorn, the screen font
# and the tools that cut it down and draw the icons, brotli, chromium, node.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libvterm-dev tmux ${DARKZONE_EXTRA_PACKAGES:-})
if [ "${DARKZONE_WITH_WEB:-0}" = 1 ]; then
  packages+=(emscripten node-acorn fonts-dejavu-core fonttools python3-brotli librsvg2-bin brotli chromium)
  # Node.js may come from elsewhere than Debian (the browser test needs node 20).
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DARKZONE_CMAKE_FLAGS:-} >/dev/null
cmake --build build
