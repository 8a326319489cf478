#!/usr/bin/env bash
# The figures of the web build, measured on this machine: each page's size
# (WebAssembly, JavaScript, the page, and the data it fetches, fonts
# included), the time from the demo page's navigation to its first frame,
# the processor the demo page takes while it waits for keys in headless
# Chromium, the same for the window demo under Xvfb (scripts/window_idle.sh),
# and a screenshot of the demo page taken by headless Chromium.
#   scripts/web_figures.sh [SCREENSHOT.png]     (out/demo-page.png)
# It builds first, as scripts/web.sh --build does.  A measurement, not a
# test: the numbers depend on the machine and on what else runs on it.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${1:-out/demo-page.png}
scripts/setup.sh --test
scripts/web.sh --build > /dev/null
python3 tests/web/figures.py --site build/web/site --screenshot "$shot"
scripts/window_idle.sh build/plain/run
