#!/usr/bin/env bash
# Builds hanframe and runs the demonstration: in a window where there is a
# display, otherwise it says how to try it with the scripted runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/plain -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
ninja -C build/plain -j "$(nproc)" hanframe-demo hanframe
cd build/plain/run
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "hanframe: no display here, so no window for the demo." >&2
  echo "Try it with the scripted runner instead, for example:" >&2
  echo "  build/plain/tools/hanframe run --keys '{Shift+Space}gksrmf{Enter}{Enter}' --png demo.png" >&2
  exit 1
fi
exec ./hanframe-demo "$@"
