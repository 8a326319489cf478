#!/usr/bin/env bash
# Builds the DOS executables and opens one in DOSBox:
#   scripts/dos.sh             the demo; the sentence is printed here after DOSBox closes
#   scripts/dos.sh --showcase  the showcase
#   scripts/dos.sh --probe     PROBE.EXE: what DOSBox's BIOS, DAC and timer do, and the
#                              editor's speed there (at cycles=fixed 60000)
#   scripts/dos.sh --layout 390|3final   the demo with Hangul on a three-set layout
set -euo pipefail
cd "$(dirname "$0")/.."
program=DEMO.EXE
cycles=auto
case "${1:-}" in
  "") ;;
  --showcase) program=SHOWCASE.EXE ;;
  --probe) program=PROBE.EXE; cycles="fixed 60000" ;;
  --layout)
    [[ $# -gt 1 && $2 =~ ^[0-9a-zA-Z]+$ ]] || { echo "usage: scripts/dos.sh --layout 2|390|3final" >&2; exit 2; }
    program="DEMO.EXE --layout $2" ;;
  *) echo "usage: scripts/dos.sh [--showcase | --probe | --layout 2|390|3final]" >&2; exit 2 ;;
esac
scripts/setup.sh --dos
mkdir -p build
scripts/build.sh build/plain
# The toolchain file is for the first configuration only: CMake keeps it,
# and warns of one given again.
toolchain=()
[[ -f build/dos/CMakeCache.txt ]] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=platform/dos/toolchain.cmake)
cmake -S . -B build/dos -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo "${toolchain[@]}" > /dev/null
ninja -C build/dos -j "$(nproc)"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "hanframe: no display here, so no DOSBox window; the DOS programs are in build/dos/run." >&2
  exit 1
fi
run=$(pwd)/build/dos/run
conf=$(mktemp)
trap 'rm -f "$conf"' EXIT
# autolock=false: DOSBox's mouse follows the pointer over its window, as
# the emulated PC's does, rather than taking the pointer on the first click.
printf '[sdl]\nautolock=false\n[cpu]\ncycles=%s\n[autoexec]\nmount c "%s"\nc:\n%s > OUT.TXT\nexit\n' \
  "$cycles" "$run" "$program" > "$conf"
rm -f "$run/OUT.TXT"
dosbox -conf "$conf" > /dev/null 2>&1 || true
case $program in
  DEMO.EXE*)
    if [[ -s "$run/OUT.TXT" ]]; then
      build/plain/tools/hanframe johab decode "$(od -An -v -tx1 "$run/OUT.TXT" | tr -d ' \n' | sed 's/0d0a$//')"
    fi ;;
  PROBE.EXE) tr -d '\r' < "$run/OUT.TXT" ;;
esac
