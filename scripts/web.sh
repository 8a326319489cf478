#!/usr/bin/env bash
# Builds the programs as web pages and serves them: build/web/site/ holds a
# page each for the demo, the showcase, the reader (on a sample text in
# CP949) and the three examples, with their fonts and pictures, and an
# index.  It is served on 127.0.0.1 with Python's http.server until Ctrl+C.
#   scripts/web.sh [--port N]     build, then serve on port N (8000)
#   scripts/web.sh --build        build only
# The fonts and pictures come from the plain build, which is built first
# (scripts/build.sh).  Debian's emscripten compiles the pages (scripts/
# setup.sh --web installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
port=8000
serve=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --port) port=${2:?--port wants a number}; shift 2 ;;
    --build) serve=0; shift ;;
    *) echo "usage: scripts/web.sh [--port N | --build]" >&2; exit 2 ;;
  esac
done
[[ $port =~ ^[0-9]+$ ]] || { echo "web: --port wants a number, not $port" >&2; exit 2; }

scripts/setup.sh --web
mkdir -p build
scripts/build.sh build/plain
# emscripten's own JavaScript modules are where Debian's node keeps them,
# which another node does not look in (the toolchain file sets the same
# for the build's own steps).
export NODE_PATH=/usr/share/nodejs
# The toolchain file is for the first configuration only (CMake keeps it).
toolchain=()
[[ -f build/web/CMakeCache.txt ]] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=platform/web/toolchain.cmake)
cmake -S . -B build/web -G Ninja -Wno-dev "${toolchain[@]}" \
  > build/web.configure.log 2>&1 || { cat build/web.configure.log >&2; exit 1; }
ninja -C build/web -j "$(nproc)"
[[ $serve == 1 ]] || exit 0

site=build/web/site
echo "hanframe: the pages are at http://127.0.0.1:$port/ (index.html; Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
