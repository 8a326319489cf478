#!/usr/bin/env bash
# The editor in a real window: Xvfb gives it a display, xdotool types into
# it as a person would (Hangul, a selection cut and pasted, Ctrl+S, an undo
# and Ctrl+Q with its question), and the file's bytes are checked.
#   window_edit_test.sh RUN_DIR
set -euo pipefail
run_dir=$1
log=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$log"' EXIT

source "$(dirname "$0")/xvfb_lib.sh"
xvfb_start

printf 'abc\r\n' > "$log/NOTE.TXT"
cd "$run_dir"
./hanframe-edit "$log/NOTE.TXT" > "$log/out.txt" 2> "$log/err.txt" &
editor=$!
window=$(x_find_window "window edit test: the editor" "$log/err.txt")
xdotool windowfocus --sync "$window" 2>/dev/null || true
x_wait_shown "$window" "window edit test" "$log/err.txt"
sleep 0.5

press() { xdotool key "$@"; sleep 0.1; }
# 한글 after abc; abc selected, cut and pasted after it; saved; then an
# undo, which Ctrl+Q asks about, and N throws it away.
press End
press shift+space
for k in g k s r m f; do press "$k"; done
press shift+space
press Home
for _ in 1 2 3; do press shift+Right; done
press ctrl+x
press End
press ctrl+v
press ctrl+s
sleep 0.3
press ctrl+z
press ctrl+q
press n
timeout 10 tail --pid=$editor -f /dev/null || { echo "window edit test: the editor did not end"; exit 1; }
status=0
wait $editor || status=$?
want=$(printf '\xc7\xd1\xb1\xdbabc\r\n' | xxd -p)
got=$(xxd -p "$log/NOTE.TXT")
if [[ $status -ne 0 || -s "$log/err.txt" || $got != "$want" ]]; then
  echo "window edit test: status $status, the file holds $got (want $want); it said: $(cat "$log/err.txt")"
  exit 1
fi
echo "window edit test: 한글 typed, abc cut and pasted and saved in CP949 (Ctrl+S), the undo after it thrown away (Ctrl+Q, N)"
