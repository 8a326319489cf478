#!/usr/bin/env bash
# Configures and builds hanframe for running its programs: the toolkit, the
# programs, the hanframe tool, the fonts and pictures; no tests and no
# benchmarks, so it needs only what `scripts/setup.sh` (without --test)
# installs.  scripts/demo.sh and scripts/dos.sh build this way.
#   scripts/build.sh [BUILD_DIR [CMAKE_ARGS...]]   (BUILD_DIR: build/plain)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/plain}
[[ $# -gt 0 ]] && shift
mkdir -p "$(dirname "$build")"
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DHF_BUILD_BENCH=OFF "$@" > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
ninja -C "$build" -j "$(nproc)" hanframe-demo hanframe-showcase hanframe-reader hanframe
