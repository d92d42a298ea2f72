#!/usr/bin/env bash
# Builds what is handed to players, as Release builds in folders of their
# own, and packs it:
#   build-release/darkzone_<version>_amd64.deb           the Debian package, dynamically
#                                                        linked, checked with lintian
#   build-static/darkzone-<version>-linux-x86_64.tar.gz  the portable program
# The package must pass lintian with no errors and no warnings; the portable
# program must be static-pie and play through a pipe. Installs what it needs
# (dpkg-dev, lintian) when missing.
#   Usage: scripts/package.sh [--build-only | --test]
#     --build-only  build both programs, pack nothing (the benchmarks use it)
#     --test        also build the test suite against the portable program and run it,
#                   and check that neither program holds or reads a path of the folder
#                   it was built in, and that built in another folder each is the same bytes
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"

tools=(g++ cmake ninja-build pkg-config libncurses-dev dpkg-dev)
[ "$mode" = --build-only ] || tools+=(lintian)
[ "$mode" != --test ] || tools+=(libgtest-dev libgmock-dev libvterm-dev strace)
bash scripts/install_packages.sh "${tools[@]}"

release=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DDARKZONE_BENCH=OFF ${DARKZONE_CMAKE_FLAGS:-})
cmake -S . -B build-release "${release[@]}" -DDARKZONE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-release
portable_tests=OFF
[ "$mode" != --test ] || portable_tests=ON
cmake -S . -B build-static "${release[@]}" -DDARKZONE_STATIC=ON -DDARKZONE_TESTS=$portable_tests >/dev/null
cmake --build build-static
[ "$mode" != --build-only ] || exit 0

echo "=== the portable program: static-pie, plays through a pipe ==="
# Position independent (DYN), yet no program interpreter and no libraries.
readelf -hW build-static/darkzone | grep -q "Type: *DYN" &&
  ! readelf -lW build-static/darkzone | grep -q INTERP &&
  ! readelf -dW build-static/darkzone | grep -q NEEDED || { echo "build-static/darkzone is not static-pie" >&2; exit 1; }
printf ' 2\nSECRET\nN\n14\n' | DARKZONE_SEED=7 build-static/darkzone | grep -q "CURRENT POSITION: QUADRANT"
if [ "$mode" = --test ]; then
  ctest --test-dir build-static --output-on-failure -j"$(nproc)"

  echo "=== the packaged programs: nothing of the folder they were built in, the same bytes from elsewhere ==="
  elsewhere=$(mktemp -d)
  trap 'rm -rf "$elsewhere"' EXIT
  # The same sources in a folder of another name and length, built the same way.
  mkdir "$elsewhere/src"
  tar -c --exclude='./build*' --exclude=./.git --exclude=./web/node_modules --exclude=./web/dist . |
    tar -x -C "$elsewhere/src"
  cmake -S "$elsewhere/src" -B "$elsewhere/src/build-release" "${release[@]}" -DDARKZONE_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
  cmake --build "$elsewhere/src/build-release" --target darkzone >/dev/null
  cmake -S "$elsewhere/src" -B "$elsewhere/src/build-static" "${release[@]}" -DDARKZONE_STATIC=ON \
    -DDARKZONE_TESTS=OFF >/dev/null
  cmake --build "$elsewhere/src/build-static" --target darkzone >/dev/null
  for build in build-release build-static; do
    for folder in "$PWD" "$elsewhere/src"; do
      ! grep -qaF "$folder" "$folder/$build/darkzone" ||
        { echo "$folder/$build/darkzone holds the path of the folder it was built in" >&2; exit 1; }
    done
    cmp "$build/darkzone" "$elsewhere/src/$build/darkzone" ||
      { echo "$build/darkzone built in another folder is not the same program" >&2; exit 1; }
  done
  # Installed (here: copied where a player's machine has it), each looks for
  # its document in the working folder and its own data folder, and opens
  # nothing in the folder it was built in.
  mkdir -p "$elsewhere/usr/games" "$elsewhere/portable" "$elsewhere/work" "$elsewhere/state"
  cp build-release/darkzone "$elsewhere/usr/games/"
  cp build-static/darkzone "$elsewhere/portable/"
  for program in "$elsewhere/usr/games/darkzone" "$elsewhere/portable/darkzone"; do
    printf ' 2\nPW\nY\n\n\n\n\n\n\n\n' | (cd "$elsewhere/work" && HOME="$elsewhere/state" \
      XDG_STATE_HOME="$elsewhere/state" DARKZONE_SEED=7 strace -f -qq -e trace=open,openat \
      -o "$elsewhere/opened" "$program" >/dev/null)
    grep -q 'DARKZONE.DOC' "$elsewhere/opened" ||
      { echo "$program never looked for its document" >&2; exit 1; }
    ! grep -F "$PWD" "$elsewhere/opened" >&2 ||
      { echo "$program opened a file in the folder it was built in" >&2; exit 1; }
  done
fi

rm -f build-release/darkzone_*.deb build-static/darkzone-*.tar.gz
(cd build-release && cpack -G DEB >/dev/null)
(cd build-static && cpack -G TGZ >/dev/null)
deb=$(ls build-release/darkzone_*.deb)
echo "=== lintian $deb ==="
# Info and pedantic tags are shown; an error or a warning fails the build.
# lintian leaves scratch files behind in its temporary folder: it gets one of
# its own, removed afterwards.
status=0
scratch=$(mktemp -d)
report=$(TMPDIR="$scratch" lintian --fail-on error,warning --display-info --pedantic "$deb" 2>&1) || status=$?
rm -rf "$scratch"
grep -v "running with root privileges" <<<"$report" || true
[ "$status" -eq 0 ] || { echo "lintian found errors or warnings in $deb" >&2; exit 1; }
ls -l "$deb" build-static/darkzone-*.tar.gz
