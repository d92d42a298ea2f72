#!/usr/bin/env bash
# Builds the browser version into web/dist/, a static folder any file server
# can serve: the page (index.html, its scripts and style, the manifest, the
# icons, the screen font and the service worker that keeps them all for
# offline play), darkzone.js and darkzone.wasm (DARKZONE.DOC is bundled
# inside), and gzip and brotli copies of the larger files for servers that
# send them as they are. The scripts are minified: each byte of them is
# downloaded before the title shows. Needs Debian's emscripten, terser,
# fonttools, fonts-dejavu-core, librsvg2-bin and brotli (scripts/setup.sh
# with DARKZONE_WITH_WEB=1).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in emcmake terser pyftsubset rsvg-convert brotli; do
  command -v "$tool" >/dev/null || { echo "web/build.sh: $tool is missing (DARKZONE_WITH_WEB=1 bash scripts/setup.sh installs it)" >&2; exit 1; }
done
# Debian's emscripten finds acorn, and terser its own modules, through NODE_PATH only.
# (awk reads the whole list: a reader that stops early fails the pipe under pipefail.)
first() { awk -v pattern="$1" '$0 ~ pattern && !found { print; found = 1 }'; }
acorn_dir=$(dpkg -L node-acorn 2>/dev/null | first '/acorn/package.json$' | xargs -r dirname | xargs -r dirname)
export NODE_PATH="${acorn_dir:-/usr/share/nodejs}${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web

rm -rf web/dist
mkdir -p web/dist
cp web/darkzone.css web/darkzone.webmanifest web/icon.svg web/dist/
# The page's script with its modules as one file, in the order page.js
# imports them (each before the code that uses it), so that the page asks
# for one script rather than one after another. Their top-level names do
# not repeat, so each module's imports and exports simply fall away.
modules=$(grep -oE "^import .* from '\./[a-z_]+\.js';$" web/page.js | sed -E "s/.*'\.\/([a-z_]+\.js)';$/\1/")
for f in $modules page.js; do
  grep -vE "^import .* from '\./[a-z_]+\.js';$" "web/$f" | sed -E 's/^export (function|async function|const|let|class) /\1 /'
done >build-web/page.js
if grep -nE '^(import|export) ' build-web/page.js; then
  echo "web/build.sh: a module of the page imports or exports in a way the build does not join" >&2
  exit 1
fi
# Minified: page.js is a module (its top-level names are its own), darkzone.js
# a classic script whose createDarkZone the page calls.
terser build-web/page.js --module --compress --mangle -o web/dist/page.js
terser build-web/darkzone.js --compress --mangle -o web/dist/darkzone.js
# The help lists the commands from the game's own menu.
commands=$(node build-web/darkzone_command_list.js | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' \
  -e 's|^\([0-9]*\) \(.*\)$|      <li><span class="number">\1</span> \2</li>|')
awk -v commands="$commands" '
  $0 == "<!--COMMANDS-->" { print commands; next }
  { print }' web/index.html >web/dist/index.html
cp build-web/darkzone.wasm build-web/darkzone-mono.woff2 build-web/icon-*.png web/dist/
cp "$(dpkg -L fonts-dejavu-core | first '/copyright$')" web/dist/darkzone-mono.LICENSE.txt

# The service worker keeps every file a player needs, under a name that
# changes with any of them, so a new build replaces the kept one.
# The page is kept as ./, the address it is visited at.
files=()
for f in web/dist/*; do
  name=$(basename "$f")
  case "$name" in *.LICENSE.txt) continue ;; esac
  files+=("$name")
done
build=$(cd web/dist && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}" | sed "s|'index.html'|'./'|")
sed -e "s/@BUILD@/$build/" -e "s#@FILES@#${list%, }#" web/sw.js >web/dist/sw.js
files+=(sw.js)

# Compressed copies of what compresses; the font and the icons already are.
for name in "${files[@]}"; do
  case "$name" in *.woff2 | *.png) continue ;; esac
  f=web/dist/$name
  [ "$(wc -c <"$f")" -ge 1024 ] || continue
  gzip -9 -n -k "$f"
  brotli -q 11 -k "$f"
done

# What a player downloads: every file once (the service worker keeps them
# all), compressed as the server sends it.
echo "web/dist ready, build $build; what a player downloads:"
printf '  %-24s %9s %9s %9s\n' file bytes gzip brotli
total=0 total_gz=0 total_br=0
for name in "${files[@]}"; do
  f=web/dist/$name
  raw=$(wc -c <"$f")
  gz=$raw br=$raw
  [ -f "$f.gz" ] && gz=$(wc -c <"$f.gz")
  [ -f "$f.br" ] && br=$(wc -c <"$f.br")
  printf '  %-24s %9d %9d %9d\n' "$name" "$raw" "$gz" "$br"
  total=$((total + raw)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '  %-24s %9d %9d %9d\n' "in all" "$total" "$total_gz" "$total_br"
