#!/usr/bin/env bash
# `hanframe dos` on the DOS build's programs, against `hanframe run` on the
# emulated PC with the same key scripts: the same sentence and the same
# frame from the demo (apart from the editor's blinking cursor), typed and
# clicked, the
# reader's pages from the arguments after --, and a program's standard
# error and ERRORLEVEL passed on.
#   hanframe_dos_test.sh PLAIN_BUILD DOS_BUILD
set -euo pipefail
plain=$(cd "$1" && pwd)
dos=$(cd "$2" && pwd)
hanframe=$plain/tools/hanframe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "hanframe dos test: $*"; exit 1; }
same() { # same A B [ROW]: the two pictures equal pixel for pixel, ROW left out
  /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
skip = {int(r) for r in sys.argv[3:]}
assert a.size == b.size, (a.size, b.size)
bad = [(x, y) for y in range(a.size[1]) if y not in skip for x in range(a.size[0]) if a.getpixel((x, y)) != b.getpixel((x, y))]
if bad:
    sys.exit("%d pixels differ, the first at %s" % (len(bad), bad[0]))
PY
}

# ---- the demo, the same script on both PCs ----
script='{Backspace}{Backspace}{Backspace}{Backspace}hello{Shift+Space}gks{Backspace}s{Right}rmf{Enter}{Enter}'
host=$("$hanframe" run --keys "$script" --png "$work/demo_host.png")
got=$("$hanframe" dos "$dos/run/DEMO.EXE" --keys "$script" --png "$work/demo_dos.png" 2> "$work/demo.err") ||
  { cat "$work/demo.err"; fail "the demo did not exit 0"; }
[[ $got == "$host" ]] || fail "the demo wrote '$got' in DOSBox, '$host' on the emulated PC"
# Row 34 holds the editor's blinking cursor.
why=$(same "$work/demo_dos.png" "$work/demo_host.png" 34) || fail "the demo's last frame: $why"
echo "hanframe dos test: the demo typed in DOSBox wrote '$got' and showed the emulated PC's last frame"

# ---- the demo and the mouse: a click in the field, the same script ----
script='{Click:178,27}{Shift+Space}rk{Enter}{Enter}'
host=$("$hanframe" run --keys "$script" --png "$work/click_host.png")
got=$("$hanframe" dos "$dos/run/DEMO.EXE" --keys "$script" --png "$work/click_dos.png" 2> "$work/click.err") ||
  { cat "$work/click.err"; fail "the demo with a click did not exit 0"; }
[[ $got == "$host" && $got == "문가자없음" ]] ||
  fail "a click in the field: '$got' in DOSBox, '$host' on the emulated PC (both should be 문가자없음)"
why=$(same "$work/click_dos.png" "$work/click_host.png" 34) || fail "the demo's last frame after a click: $why"
echo "hanframe dos test: {Click:178,27} in DOSBox put 가 where it pointed, as on the emulated PC, the same frame"

# ---- the demo typed in 390, the layout passed on to the program ----
script='{Backspace}{Backspace}{Backspace}{Backspace}'
host=$("$hanframe" run --layout 390 --keys "$script" --hangul '세벌식 자판' --keys '{Enter}{Enter}')
got=$("$hanframe" dos "$dos/run/DEMO.EXE" --layout 390 --keys "$script" --hangul '세벌식 자판' --keys '{Enter}{Enter}' \
  2> "$work/demo390.err") || { cat "$work/demo390.err"; fail "the demo in 390 did not exit 0"; }
[[ $host == "세벌식 자판" ]] || fail "hanframe run --layout 390 wrote '$host'"
[[ $got == "$host" ]] || fail "the demo in 390 wrote '$got' in DOSBox, '$host' on the emulated PC"
echo "hanframe dos test: the demo typed in 390 through hanframe dos --layout 390 wrote '$got'"

# ---- the reader, with its file after -- ----
mkdir -p "$work/reader"
cp "$dos/run/READER.EXE" "$dos/run/HFONT.FNT" "$dos/run/EFONT.FNT" "$work/reader/"
for k in $(seq 1 40); do printf '%d: 다람쥐 헌 쳇바퀴에 타고파\r\n' "$k"; done | iconv -f UTF-8 -t CP949 > "$work/reader/READ.TXT"
"$hanframe" run --program reader --keys '{PageDown}{Escape}' --png-at 1:"$work/read1_host.png" \
  --png-at 2:"$work/read2_host.png" -- "$work/reader/READ.TXT" > /dev/null
"$hanframe" dos "$work/reader/READER.EXE" --keys '{PageDown}{Escape}' --png-at 1:"$work/read1_dos.png" \
  --png-at 2:"$work/read2_dos.png" -- READ.TXT 2> "$work/reader.err" || { cat "$work/reader.err"; fail "the reader did not exit 0"; }
why=$(same "$work/read1_dos.png" "$work/read1_host.png") || fail "the reader's first page: $why"
why=$(same "$work/read2_dos.png" "$work/read2_host.png") || fail "the reader's second page: $why"
echo "hanframe dos test: the reader showed both pages of the file named after -- as on the emulated PC"

# ---- the menu example, with the script its host test types ----
here=$(cd "$(dirname "$0")" && pwd)
menu_txt=$here/../console/menu_script.txt
script=$(sed -n 's/^script //p' "$menu_txt")
result=$(sed -n 's/^result //p' "$menu_txt")
args=()
while read -r _ picture _ key; do
  args+=(--png-at "$key:$work/dos-$picture")
done < <(grep '^stage ' "$menu_txt")
got=$("$hanframe" dos "$dos/run/MENU.EXE" --keys "$script" "${args[@]}" 2> "$work/menu.err") ||
  { cat "$work/menu.err"; fail "the menu did not exit 0"; }
[[ $got == "$result" ]] || fail "the menu wrote '$got' in DOSBox, not '$result'"
while read -r _ picture _ key; do
  why=$(same "$work/dos-$picture" "$here/../../docs/images/$picture") ||
    fail "the menu at key $key is not docs/images/$picture: $why"
done < <(grep '^stage ' "$menu_txt")
echo "hanframe dos test: the menu in DOSBox showed the host's screens at each stage and wrote '$got'"

# ---- a program's standard error and status ----
mkdir -p "$work/empty"
"$hanframe" run --dir "$work/empty" --keys '{Enter}{Enter}' > /dev/null 2> "$work/missing_host.err" || true
status=0
"$hanframe" dos "$dos/run/DEMO.EXE" --dir "$work/empty" > "$work/missing.out" 2> "$work/missing.err" || status=$?
[[ $status == 1 ]] || fail "the demo without its fonts: status $status (expected 1)"
[[ ! -s "$work/missing.out" ]] || fail "the demo without its fonts wrote '$(cat "$work/missing.out")'"
sed 's/^hanframe run: /DEMO: /' "$work/missing_host.err" | cmp -s - "$work/missing.err" ||
  fail "the demo without its fonts said '$(cat "$work/missing.err")', the emulated PC's line is '$(cat "$work/missing_host.err")'"
echo "hanframe dos test: without its fonts the demo's line came on standard error and its ERRORLEVEL 1 as the status"

# ---- DOSBox's memory: the heap is what --memory gives ----
mkdir -p "$work/limits"
cp "$dos/tests/dos/exe/LIMITS.EXE" "$work/limits/"
status=0
"$hanframe" dos "$work/limits/LIMITS.EXE" -- heap 1 5 > "$work/heap16.out" 2> "$work/heap16.err" || status=$?
[[ $status == 255 && $(cat "$work/heap16.err") == "LIMITS: uncaught exception 'std::bad_alloc': std::bad_alloc" ]] ||
  fail "a 5 MB vector in DOSBox's 16 MB: status $status, '$(cat "$work/heap16.err")'"
got=$("$hanframe" dos "$work/limits/LIMITS.EXE" --memory 32 -- heap 1 5 2> "$work/heap32.err") ||
  { cat "$work/heap32.err"; fail "a 5 MB vector with --memory 32 did not exit 0"; }
[[ $got == "heap: 1 rounds of a 5 MB vector and a 12 MB block" ]] || fail "with --memory 32: '$got'"
echo "hanframe dos test: a 5 MB vector ran out of DOSBox's 16 MB with one line and 255, and fitted in --memory 32"
