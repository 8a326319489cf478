#!/usr/bin/env bash
# The demo in a real window: Xvfb gives it a display, xdotool types into it
# as a person would (the physical keys of a US keyboard), and the sentence it
# prints and its exit status are checked.
#   window_test.sh RUN_DIR
set -euo pipefail
run_dir=$1
log=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$log"' EXIT

source "$(dirname "$0")/xvfb_lib.sh"
xvfb_start

cd "$run_dir"
./hanframe-demo > "$log/out.txt" 2> "$log/err.txt" &
demo=$!
window=$(x_find_window "window test: the demo" "$log/err.txt")
xdotool windowfocus --sync "$window" 2>/dev/null || true
x_wait_shown "$window" "window test" "$log/err.txt"
sleep 0.5

press() { xdotool key "$@"; sleep 0.15; }
# Clear the field's initial text (four syllables), switch to Hangul with a
# Shift pressed and let go around Space in one moment (the window gets all
# four events at once), type 한 글 and a shifted ㄲ the same way, and end
# the edit; then any key.
for _ in 1 2 3 4; do press BackSpace; done
press shift+space
for k in g k s space r m f shift+r k; do press "$k"; done
press Return
sleep 0.5
press Return

demo_expect_end $demo "window test" "한 글까" "$log/out.txt" "$log/err.txt"
echo "window test: the demo printed '한 글까' (Shift+Space and Shift+r each sent at once) and exited 0"

# The mouse in the window: a click in the field puts the cursor at the
# nearest character boundary of the 640x480 picture, at the window's first
# scale (2x) and at another (1000x720 holds the picture at 1.5x, 960x720,
# with bars of 20 pixels left and right).  The field is at (161, 19);
# 문자없음's boundaries are 16 pixels apart.  Picture x 178 is in 자's left
# half: 가 goes in before 자; then x 210, between 자 and 없 (now at 209): 하.
./hanframe-demo > "$log/out3.txt" 2> "$log/err3.txt" &
demo=$!
window=$(x_find_window "window test: the demo with the mouse" "$log/err3.txt")
xdotool windowfocus --sync "$window" 2>/dev/null || true
x_wait_shown "$window" "window test" "$log/err3.txt"
sleep 0.5
xdotool mousemove --window "$window" 356 54 click 1; sleep 0.3
press shift+space
for k in r k; do press "$k"; done
xdotool windowsize --sync "$window" 1000 720; sleep 0.5
xdotool mousemove --window "$window" 335 40 click 1; sleep 0.3
for k in g k; do press "$k"; done
press Return
sleep 0.5
press Return
demo_expect_end $demo "window test (mouse)" "문가자하없음" "$log/out3.txt" "$log/err3.txt"
echo "window test: clicks in the field at 2x and at 1.5x with bars put the cursor where they pointed ('문가자하없음')"

# Ctrl+C in the terminal ends the demo at any point, window and all.
./hanframe-demo > "$log/out2.txt" 2> "$log/err2.txt" &
demo=$!
timeout 20 xdotool search --sync --name '^hanframe$' > /dev/null ||
  { echo "window test: the second demo opened no window"; exit 1; }
sleep 0.5
kill -INT $demo
timeout 10 tail --pid=$demo -f /dev/null || { echo "window test: Ctrl+C did not end the demo"; exit 1; }
status=0
wait $demo || status=$?
if [[ $status -ne 130 || -s "$log/out2.txt" ]]; then
  echo "window test: after Ctrl+C exit status $status (expected 130) and output '$(cat "$log/out2.txt")'"
  exit 1
fi
if xdotool search --name '^hanframe$' > /dev/null 2>&1; then
  echo "window test: the window stayed after Ctrl+C"; exit 1
fi
echo "window test: Ctrl+C ended the demo with status 130"
