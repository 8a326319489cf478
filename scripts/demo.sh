#!/usr/bin/env bash
# Builds hanframe and runs the demonstration: in a window where there is a
# display, otherwise it says how to try it with the scripted runner.
#   scripts/demo.sh          with the font built from GNU Unifont
#   scripts/demo.sh FACE     with the combination font built from FACE
#                            (dotum, batang: build/plain/run/fonts/FACE)
#   --layout NAME            (with either) Hangul in another layout: 390, 3final,
#                            3noshift, 3on2, romaja, ahnmatae
set -euo pipefail
cd "$(dirname "$0")/.."
# The keys of the hint where there is no display: four Backspaces take the
# field's four syllables, Shift+Space switches to Hangul, gksrmf is 한글,
# the first Enter ends the edit and the second the demo.
hint_keys='{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}gksrmf{Enter}{Enter}'
layout=()
args=()
while [[ $# -gt 0 ]]; do
  if [[ $1 == --layout && $# -gt 1 ]]; then layout=(--layout "$2"); shift 2; else args+=("$1"); shift; fi
done
set -- ${args[@]+"${args[@]}"}
scripts/setup.sh
mkdir -p build
scripts/build.sh build/plain
root=$PWD
run=build/plain/run
if [[ $# -gt 0 ]]; then
  if [[ ! -f "$run/fonts/$1/HFONT.FNT" ]]; then
    echo "hanframe: no font of a face '$1' was built (faces: $(ls "$run/fonts" 2>/dev/null | paste -sd ' '))" >&2
    exit 1
  fi
  run=$run/fonts/$1
fi
cd "$run"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "hanframe: no display here, so no window for the demo." >&2
  echo "Try it with the scripted runner instead: this clears the field's 문자없음, types 한글 and" >&2
  echo "prints it, with the last screen in demo.png:" >&2
  echo "  build/plain/tools/hanframe run --keys '$hint_keys' --png demo.png${1:+ --fonts $1}" >&2
  exit 1
fi
exec "$root/build/plain/run/hanframe-demo" ${layout[@]+"${layout[@]}"}
