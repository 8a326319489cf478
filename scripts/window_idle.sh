#!/usr/bin/env bash
# Measures the processor the window demo takes while it waits for keys, on a
# display of its own (Xvfb): first in the line editor (the demo's first
# screen, presenting 60 times a second with its cursor blinking), then after
# Enter, where it waits for any key.  For each it prints the share of one
# core over SECONDS, for the whole process and split into the program's own
# thread, the emulated PC's interrupt thread and the threads of the
# renderer's software rasteriser (Mesa's llvmpipe, which Xvfb's GL has; a
# machine with a graphics card does that work there).
#   scripts/window_idle.sh [RUN_DIR [SECONDS]]   (build/plain/run, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
run_dir=$(realpath "${1:-build/plain/run}")
seconds=${2:-10}
[[ -x "$run_dir/hanframe-demo" ]] || { echo "window_idle: no $run_dir/hanframe-demo (scripts/build.sh builds it)" >&2; exit 1; }
log=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$log"' EXIT
source tests/app/xvfb_lib.sh
xvfb_start

cd "$run_dir"
./hanframe-demo > "$log/out.txt" 2> "$log/err.txt" &
demo=$!
window=$(timeout 20 xdotool search --sync --name '^hanframe$' | head -n1) ||
  { echo "window_idle: the demo opened no window" >&2; cat "$log/err.txt" >&2; exit 1; }
x_wait_shown "$window" window_idle "$log/err.txt"
sleep 1

# ticks PID: "TID KIND TICKS" for each thread, KIND main, llvmpipe or other.
ticks() {
  local t comm
  for t in /proc/"$1"/task/*; do
    comm=$(cat "$t/comm" 2> /dev/null) || continue
    if [[ $(basename "$t") == "$1" ]]; then comm=main; elif [[ $comm == llvmpipe* ]]; then comm=llvmpipe; else comm=other; fi
    echo "$(basename "$t") $comm $(awk '{ print $14 + $15 }' "$t/stat" 2> /dev/null || echo 0)"
  done | sort
}

# measure NAME: the shares over the next SECONDS.
measure() {
  ticks $demo > "$log/a"
  sleep "$seconds"
  ticks $demo > "$log/b"
  join "$log/a" "$log/b" | awk -v name="$1" -v hz="$(getconf CLK_TCK)" -v s="$seconds" '
    { used[$2] += $5 - $3; total += $5 - $3 }
    END {
      pc = 100 / (hz * s)
      printf "%-22s %5.2f%% of a core (program %.2f%%, interrupt and other threads %.2f%%, llvmpipe %.2f%%)\n",
             name, total * pc, used["main"] * pc, used["other"] * pc, used["llvmpipe"] * pc
    }'
}

measure "window, editing:"
xdotool key Return
sleep 1
measure "window, waiting a key:"
xdotool key Return
timeout 10 tail --pid=$demo -f /dev/null || true
