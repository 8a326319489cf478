#!/usr/bin/env bash
# The window shows a palette fade as it happens, on Xvfb: the showcase fades
# its palette out and in on timer 0, writing only the DAC between its
# presents (one every 20 levels).  Sampled while it fades, the window's
# brightness must take many more values than the presents alone would show:
# the window redraws when the DAC changes, not only when a frame is
# presented.
#   window_fade_test.sh RUN_DIR
set -euo pipefail
run_dir=$1
log=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$log"' EXIT
source "$(dirname "$0")/xvfb_lib.sh"
xvfb_start
cd "$run_dir"

./hanframe-showcase > "$log/show.txt" 2> "$log/show-err.txt" &
show=$!
window=$(x_find_window "window fade test: the showcase" "$log/show-err.txt")
# The mean brightness of the picture's part of the window, sampled for 4 s
# from the first bright frame: the fades take about 3.3 s.
x_wait_shown "$window" "window fade test" "$log/show-err.txt"
end=$((SECONDS + 4))
while ((SECONDS < end)); do
  import -silent -window "$window" -colorspace gray -format '%[fx:mean]\n' info: 2> /dev/null || true
done > "$log/means.txt"
x_close "$window"
timeout 20 tail --pid=$show -f /dev/null || true
levels=$(awk '{ printf "%.3f\n", $1 }' "$log/means.txt" | sort -u | wc -l)
samples=$(wc -l < "$log/means.txt")
# The presents alone show at most 12 levels (6 out, 6 in).
if ((levels < 16)); then
  echo "window fade test: the window showed $levels brightness levels in $samples samples of the fades (expected 16 or more)"
  exit 1
fi
echo "window fade test: the window showed $levels brightness levels in $samples samples of the fades"
