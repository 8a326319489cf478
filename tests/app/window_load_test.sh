#!/usr/bin/env bash
# The programs' window under load, on Xvfb: the demo typed into while its
# window is resized, minimised (unmapped, as a window manager does), restored
# and refocused, over and over, with its resident memory before and after;
# then the showcase closed from its window in the middle of its fades.  Each
# must end cleanly: status 0, the window gone.
#   window_load_test.sh RUN_DIR [SANITIZERS]
# With sanitizers the memory is reported, not judged: their allocators keep
# freed memory resident for a while.
set -euo pipefail
run_dir=$1
sanitizers=${2:-}
log=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$log"' EXIT
source "$(dirname "$0")/xvfb_lib.sh"
xvfb_start
cd "$run_dir"

press() { xdotool key "$@"; sleep 0.1; }
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.2; }
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')

# One round of what a user does to a window: two sizes, minimise and
# restore, focus away and back.
window_round() {
  local w=$1
  xdotool windowsize --sync "$w" 700 500 2>/dev/null || xdotool windowsize "$w" 700 500
  xdotool windowsize "$w" 1100 800
  xdotool windowminimize "$w" 2>/dev/null || true
  xdotool windowunmap --sync "$w"
  sleep 0.1
  xdotool windowmap --sync "$w"
  xdotool windowfocus "$root" 2>/dev/null || true
  sleep 0.1
  focus "$w"
}

window_gone() { ! xdotool search --name '^hanframe$' > /dev/null 2>&1; }

# ---- the demo: a sentence typed between the rounds
./hanframe-demo > "$log/out.txt" 2> "$log/err.txt" &
demo=$!
window=$(x_find_window "window load test: the demo" "$log/err.txt")
focus "$window"
x_wait_shown "$window" "window load test" "$log/err.txt"
sleep 0.5
for _ in 1 2 3 4; do press BackSpace; done
# The renderer's buffers come and go with the window's size and settle
# after the first few rounds: the memory is measured after six rounds and a
# held key (taken back), and at the end as the least of the last four
# rounds, so that a buffer of the moment does not count as growth.
for _ in 1 2 3 4 5 6; do window_round "$window"; done
xdotool keydown x; sleep 0.6; xdotool keyup x; sleep 0.15; press BackSpace
before=$(resident_kb $demo)
samples=()
for k in h e l l o; do
  for _ in 1 2 3 4; do window_round "$window"; samples+=("$(resident_kb $demo)"); done
  # the key held a while, so that the window's key repeat sends its make
  # code again: the editor takes one letter all the same
  xdotool keydown "$k"; sleep 0.6; xdotool keyup "$k"; sleep 0.15
done
after=$(printf '%s\n' "${samples[@]: -4}" | sort -n | head -n1)
press Return
sleep 0.3
press Return
demo_expect_end $demo "window load test" "hello" "$log/out.txt" "$log/err.txt"
window_gone || { echo "window load test: the demo's window stayed"; exit 1; }
echo "window load test: 26 rounds of resize, minimise, restore and refocus while typing;" \
     "the demo printed 'hello' and exited 0; resident memory ${before} KB before, ${after} KB after"
# The renderer may take up to three more buffers of the window's largest
# size (1100x800, 4 bytes a pixel, 3.4 MB) when it likes during the rounds
# (seen: 0 to 6.2 MB); a window that grows by more than that keeps
# something of each round.
if [[ -z $sanitizers ]] && (( after - before > 12288 )); then
  echo "window load test: the demo grew by $((after - before)) KB over the rounds"; exit 1
fi

# ---- the showcase, closed in the middle of its fades
./hanframe-showcase > "$log/show.txt" 2> "$log/show-err.txt" &
show=$!
window=$(x_find_window "window load test: the showcase" "$log/show-err.txt")
# The fades start as soon as the pictures are up and take about 3 s (200
# levels at most a 60th of a second each): a second in, it is fading out.
sleep 1
x_close "$window"
timeout 20 tail --pid=$show -f /dev/null || { echo "window load test: closing did not end the showcase"; exit 1; }
status=0
wait $show || status=$?
if [[ $status -ne 0 ]]; then
  echo "window load test: the showcase closed mid-fade exited with status $status (expected 0)"
  cat "$log/show-err.txt"
  exit 1
fi
window_gone || { echo "window load test: the showcase's window stayed"; exit 1; }
echo "window load test: the showcase closed mid-fade exited 0, its window gone"
