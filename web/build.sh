#!/usr/bin/env bash
# Builds the browser version into web/dist/, a static folder any file server
# can serve: index.html, the page script and style, darkzone.js and
# darkzone.wasm (DARKZONE.DOC is bundled inside). Needs Debian's emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v emcmake >/dev/null || { echo "web/build.sh: emscripten is not installed (apt-get install emscripten)" >&2; exit 1; }
# Debian's emscripten finds acorn through NODE_PATH only.
acorn_dir=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' | xargs -r dirname | xargs -r dirname)
export NODE_PATH="${acorn_dir:-/usr/share/nodejs}${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web

rm -rf web/dist
mkdir -p web/dist
cp build-web/darkzone.js build-web/darkzone.wasm web/index.html web/page.js web/darkzone.css web/dist/
echo "web/dist ready (gzip -9 sizes):"
for f in web/dist/*; do
  printf '  %-12s %7d bytes, %7d gzipped\n' "$(basename "$f")" "$(wc -c <"$f")" "$(gzip -9c "$f" | wc -c)"
done
