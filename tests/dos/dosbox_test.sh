#!/usr/bin/env bash
# The DOS programs on DOSBox, a PC whose VESA BIOS, DAC, timer, interrupt
# controller and keyboard owe nothing to our emulated PC.  DOSBox runs under
# Xvfb; xdotool types into its window as a person would, and Ctrl+F5 takes
# its screenshots.  What the programs write, their exit status and their
# screens are checked against the host build's `hanframe run` for the same
# keys.  dosbox.map is DOSBox's default key bindings (as its mapper saves
# them) with Ctrl and F5 bound to nothing but the mapper, so that a
# screenshot does not also press keys in the program being tested.
#   dosbox_test.sh PLAIN_BUILD DOS_BUILD
# HF_DOSBOX_KEEP=1 keeps the work folder (configurations, screenshots).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
plain=$(cd "$1" && pwd)
dos=$(cd "$2" && pwd)
hanframe=$plain/tools/hanframe
python=/usr/bin/python3
work=$(mktemp -d)
cleanup() {
  kill $(jobs -p) 2> /dev/null || true
  if [[ -n "${HF_DOSBOX_KEEP:-}" ]]; then echo "dosbox test: work folder $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() { echo "dosbox test: $*"; exit 1; }

for tool in dosbox Xvfb xdotool nasm; do
  command -v $tool > /dev/null || fail "$tool is missing (scripts/setup.sh --test installs it)"
done
for f in run/DEMO.EXE run/PROBE.EXE run/SHOWCASE.EXE run/READER.EXE run/COLOURS.EXE run/DEFPAL.EXE run/HFONT.FNT run/EFONT.FNT run/1.PCX \
  run/SHOW.BMP run/SHOW.RLE run/HANJA.FNT run/SYMBOL.FNT run/HANJA.DIC run/WORDS.DIC \
  tests/dos/exe/RTCHECK.EXE; do
  [[ -f "$dos/$f" ]] || fail "$dos/$f is missing"
done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display.txt" > "$work/xvfb.txt" 2>&1 &
for _ in $(seq 100); do [[ -s "$work/display.txt" ]] && break; sleep 0.1; done
[[ -s "$work/display.txt" ]] || { cat "$work/xvfb.txt"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n1 "$work/display.txt")
for _ in $(seq 100); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

nasm -f bin "$here/err2out.asm" -o "$work/ERR2OUT.COM"
nasm -f bin "$here/nomouse.asm" -o "$work/NOMOUSE.COM"

# ---- pictures: compared as the 6-bit DAC values both PCs show ----
cat > "$work/pictures.py" <<'EOF'
import sys
from PIL import Image
def rgb6(path):
    im = Image.open(path).convert("RGB")
    return im.size, [(r >> 2, g >> 2, b >> 2) for r, g, b in im.getdata()]
what = sys.argv[1]
if what == "size":
    print("%dx%d" % Image.open(sys.argv[2]).size)
elif what == "same":
    # same A B [Y0-Y1]: equal pixel for pixel, rows Y0-Y1 left out
    (sa, a), (sb, b) = rgb6(sys.argv[2]), rgb6(sys.argv[3])
    skip = range(0)
    if len(sys.argv) > 4:
        y0, y1 = map(int, sys.argv[4].split("-"))
        skip = range(y0, y1 + 1)
    if sa != sb:
        print("sizes %s and %s" % (sa, sb)); sys.exit(1)
    w = sa[0]
    bad = [i for i in range(len(a)) if a[i] != b[i] and i // w not in skip]
    if bad:
        i = bad[0]
        print("%d pixels differ, the first at (%d, %d): %s against %s" % (len(bad), i % w, i // w, a[i], b[i]))
        sys.exit(1)
EOF
pictures() { "$python" "$work/pictures.py" "$@"; }

# ---- one DOSBox session ----
# box NAME MACHINE LINE... : a C: drive with the DOS run folder, the lines
# run as RUN.BAT, then DOSBox exits; the files named in box_files go onto
# C: too.  "@status" stands for lines that write
# the exit status of the line before into ST.TXT (ERRORLEVEL n holds for any
# status from n up, so the last SET that runs names it; a redirection on an
# IF line would make the file even when the IF fails).  Leaves box_dir and
# box_pid set.
box() {
  local name=$1 machine=$2
  shift 2
  box_dir=$work/$name
  mkdir -p "$box_dir/c" "$box_dir/cap"
  cp "$dos/run/"* "$dos/tests/dos/exe/RTCHECK.EXE" "$work/ERR2OUT.COM" "$work/NOMOUSE.COM" ${box_files[@]+"${box_files[@]}"} "$box_dir/c/"
  {
    # autolock=false: DOSBox puts its mouse where the X pointer is in its
    # window (and does not take the pointer for itself on a click)
    printf '[sdl]\nmapperfile=%s\noutput=surface\nautolock=false\n' "$here/dosbox.map"
    printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[sblaster]\nsbtype=none\n[gus]\ngus=false\n'
    printf '[midi]\nmpu401=none\n'
    printf '[dosbox]\nmachine=%s\ncaptures=%s\n' "$machine" "$box_dir/cap"
    printf '[render]\nframeskip=0\n[cpu]\ncycles=max\n[autoexec]\n'
    printf 'mount c "%s"\nc:\ncall RUN.BAT\nexit\n' "$box_dir/c"
  } > "$box_dir/dosbox.conf"
  local line k
  {
    echo "@ECHO OFF"
    for line in "$@"; do
      if [[ $line == @status ]]; then
        echo "SET S=0"
        for k in $(seq 1 255); do echo "IF ERRORLEVEL $k SET S=$k"; done
        echo "ECHO %S%> ST.TXT"
      else
        echo "$line"
      fi
    done
  } | sed 's/$/\r/' > "$box_dir/c/RUN.BAT"
  mkdir -p "$box_dir/home" # DOSBox reads no configuration of the user's
  # On a machine busy several times over DOSBox now and then shows no
  # window at all; it is started a second time before the test gives up.
  local try
  for try in 1 2; do
    HOME="$box_dir/home" SDL_AUDIODRIVER=dummy dosbox -conf "$box_dir/dosbox.conf" > "$box_dir/dosbox.log" 2>&1 &
    box_pid=$!
    box_window=$(timeout 20 xdotool search --sync --pid "$box_pid" --name 'DOSBox' | head -n1) && break
    kill "$box_pid" 2> /dev/null || true
    wait "$box_pid" 2> /dev/null || true
    [[ $try == 2 ]] && fail "$name: DOSBox opened no window, started twice"
  done
  xdotool windowfocus --sync "$box_window" 2> /dev/null || true
}

box_files=()

# box_end NAME: waits for DOSBox to end (after the autoexec's exit).
box_end() {
  timeout 60 tail --pid="$box_pid" -f /dev/null || fail "$1: DOSBox did not end"
  wait "$box_pid" || true
}

# box_keys_to_end NAME KEY: presses KEY every half second until DOSBox has
# ended; a press that comes while the program is still busy with the one
# before is lost, so one press might not do.
box_keys_to_end() {
  for _ in $(seq 60); do
    kill -0 "$box_pid" 2> /dev/null || break
    press "$2"
    sleep 0.35
  done
  box_end "$1"
}

# box_status: the exit status the batch file wrote.
box_status() { tr -dc 0-9 < "$box_dir/c/ST.TXT" 2> /dev/null || echo none; }

press() { xdotool key "$@"; sleep 0.15; }

# click X Y: the left button at pixel (X, Y) of the 640x480 screen, in
# DOSBox's window at whatever scale it shows the screen.
click() {
  local geometry w h
  geometry=$(xdotool getwindowgeometry --shell "$box_window")
  w=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
  h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  xdotool mousemove --window "$box_window" $(($1 * w / 640)) $(($2 * h / 480)); sleep 0.15
  xdotool click 1; sleep 0.15
}

# shot: takes a screenshot and prints its file; fails when none came (DOSBox
# takes it at the next frame it draws, and draws none while starting up).
shot() {
  local before after
  before=$(ls "$box_dir/cap" | wc -l)
  xdotool key ctrl+F5
  for _ in $(seq 30); do
    after=$(ls "$box_dir/cap" | wc -l)
    if [[ $after -gt $before ]]; then
      sleep 0.2 # the file is written whole by then
      ls -t "$box_dir/cap/"*.png | head -n1
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# screen_size: the size of a screenshot taken now, or "none".
screen_size() {
  local got
  got=$(shot) && pictures size "$got" || echo none
}

# wait_graphics NAME: until the screen is in the 640x480 mode.
wait_graphics() {
  for _ in $(seq 120); do
    [[ $(screen_size) == 640x480 ]] && return
    sleep 0.5
  done
  fail "$1: the graphics mode never showed"
}

# wait_screen NAME PNG [ROWS]: until a screenshot equals PNG (rows left out).
wait_screen() {
  local name=$1 want=$2 rows=${3:-} got="" why="no screenshot"
  for _ in $(seq 120); do
    if got=$(shot); then
      why=$(pictures same "$got" "$want" $rows) && return
    fi
    sleep 0.5
  done
  fail "$name: the screen never came to equal $(basename "$want"): $why (last screenshot $got)"
}

# The keys typed into the demo, for xdotool and as a hanframe key script:
# an English word, Shift+Space, Hangul with a Backspace and the right arrow,
# Enter.  The field starts with four syllables, which go first.
demo_keys=(BackSpace BackSpace BackSpace BackSpace h e l l o shift+space g k s BackSpace s Right r m f Return)
demo_script='{Backspace}{Backspace}{Backspace}{Backspace}hello{Shift+Space}gks{Backspace}s{Right}rmf{Enter}'
# The same in the three-set layout 390 (--layout 390 on both PCs): its
# right hand's initials, left hand's medials and finals, and Shift+m the
# digit 1 of its digit pad.
demo_keys_390=(BackSpace BackSpace BackSpace BackSpace h i shift+space m f s BackSpace s Right k g w shift+m Return)
demo_script_390='{Backspace}{Backspace}{Backspace}{Backspace}hi{Shift+Space}mfs{Backspace}s{Right}kgw{Shift+m}{Enter}'
# shift+KEY holds Shift around the key, long enough for the editor's pass
# that types it to see Shift down.
type_keys() {
  local k
  for k in "$@"; do
    if [[ $k == shift+* ]]; then
      xdotool keydown Shift_L; sleep 0.15; press "${k#shift+}"; xdotool keyup Shift_L; sleep 0.15
    else
      press "$k"
    fi
  done
}

# ---- the runtime's C library ----
box rtcheck svga_s3 'RTCHECK.EXE one "two words" three > RT.TXT' @status
box_end rtcheck
if [[ $(box_status) != 0 ]]; then
  tr -d '\r' < "$box_dir/c/RT.TXT" | grep -v '^ok: ' || true
  fail "rtcheck: $(box_status) of the runtime's checks failed"
fi
echo "dosbox test: the runtime's arguments, printf, heap, files and maths work on DOS"

# ---- the demo, typed ----
"$hanframe" run --keys "$demo_script{Enter}" --johab --png "$work/demo_host.png" > "$work/demo_host.txt"
want_hex=$(sed -n 2p "$work/demo_host.txt")
box demo svga_s3 "DEMO.EXE > OUT.TXT" @status "ECHO done>DONE.TXT"
wait_graphics demo
sleep 0.5
type_keys "${demo_keys[@]}"
# Row 34 holds the editor's blinking cursor: whether it shows in the last
# frame depends on how many passes the editor made, which no two PCs share.
wait_screen demo "$work/demo_host.png" 34-34
box_keys_to_end demo space
[[ $(box_status) == 0 ]] || fail "demo: exit status $(box_status) in ERRORLEVEL (expected 0)"
[[ -f "$box_dir/c/DONE.TXT" ]] || fail "demo: DOS did not go on after the demo"
got_hex=$(od -An -v -tx1 "$box_dir/c/OUT.TXT" | tr -d ' \n' | tr a-f A-F)
[[ $got_hex == "${want_hex}0D0A" ]] ||
  fail "demo: it wrote $got_hex, where hanframe run --johab gives $want_hex (and a line end)"
echo "dosbox test: the demo wrote $want_hex as hanframe run does, its final screen is the host's, ERRORLEVEL 0"

# ---- the demo without a mouse driver ----
# NOMOUSE I points interrupt 33h at an IRET, NOMOUSE at 0000:0000: the
# toolkit's status is "no mouse" either way (the second would hang a
# program that called the vector), and the demo types as before, with no
# pointer, as on an emulated PC without a driver.
"$hanframe" run --no-mouse --keys "$demo_script{Enter}" --png "$work/demo_nomouse_host.png" > /dev/null
box nomouse svga_s3 "NOMOUSE.COM I" "PROBE.EXE MOUSE 0 > IRET.TXT" "NOMOUSE.COM" "PROBE.EXE MOUSE 0 > ZERO.TXT" \
  "DEMO.EXE > OUT.TXT" @status
for _ in $(seq 100); do [[ -s "$box_dir/c/ZERO.TXT" ]] && break; sleep 0.2; done
wait_graphics nomouse
sleep 0.5
type_keys "${demo_keys[@]}"
wait_screen nomouse "$work/demo_nomouse_host.png" 34-34
box_keys_to_end nomouse space
for f in IRET ZERO; do
  [[ $(tr -d '\r' < "$box_dir/c/$f.TXT") == "mouse: no mouse" ]] ||
    fail "no mouse ($f): the status was '$(cat -v "$box_dir/c/$f.TXT")', not 'mouse: no mouse'"
done
[[ $(box_status) == 0 ]] || fail "no mouse: the demo's exit status $(box_status) (expected 0)"
got_hex=$(od -An -v -tx1 "$box_dir/c/OUT.TXT" | tr -d ' \n' | tr a-f A-F)
[[ $got_hex == "${want_hex}0D0A" ]] || fail "no mouse: the demo wrote $got_hex, not $want_hex (and a line end)"
echo "dosbox test: without a mouse driver (a vector at an IRET, or none) the status is \"no mouse\" and the demo types as before"

# ---- the demo, with the Hanja key ----
# 대한민국 typed, F9 on the composing 국 and 1 for the word's 大韓民國
# (WORDS.DIC, read from the disk), then ㅁ and F9 6 for ※: the sentence
# holds the hanja and the symbol, written as their Johab bytes.
demo_keys_hanja=(BackSpace BackSpace BackSpace BackSpace shift+space e o g k s a l s r n r F9 1 space a F9 6 Return)
demo_script_hanja='{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}eogksalsrnr{F9}1 a{F9}6{Enter}'
"$hanframe" run --keys "$demo_script_hanja{Enter}" --johab --png "$work/demohanja_host.png" > "$work/demohanja_host.txt"
[[ $(head -n1 "$work/demohanja_host.txt") == "大韓民國 ※" ]] ||
  fail "demo with F9: hanframe run typed '$(head -n1 "$work/demohanja_host.txt")', not '大韓民國 ※'"
want_hex=$(sed -n 2p "$work/demohanja_host.txt")
box demohanja svga_s3 "DEMO.EXE > OUT.TXT" @status
wait_graphics demohanja
sleep 0.5
type_keys "${demo_keys_hanja[@]}"
wait_screen demohanja "$work/demohanja_host.png" 34-34
box_keys_to_end demohanja space
[[ $(box_status) == 0 ]] || fail "demo with F9: exit status $(box_status) (expected 0)"
got_hex=$(od -An -v -tx1 "$box_dir/c/OUT.TXT" | tr -d ' \n' | tr a-f A-F)
[[ $got_hex == "${want_hex}0D0A" ]] ||
  fail "demo with F9: it wrote $got_hex, where hanframe run --johab gives $want_hex (and a line end)"
echo "dosbox test: the demo with F9 wrote '大韓民國 ※' ($want_hex) as hanframe run does, the same final screen"

# ---- the demo and the mouse ----
# A click in the field (x 178 is in 자's left half) puts 가 before 자; a
# click on 漢 in the list (below the word 음한's two) picks it.  Both PCs end with the pointer
# where the click was.
"$hanframe" run --keys '{Click:178,27}{Shift+Space}rk{Enter}{Enter}' --johab --png "$work/democlick_host.png" \
  > "$work/democlick_host.txt"
[[ $(head -n1 "$work/democlick_host.txt") == "문가자없음" ]] ||
  fail "demo click: hanframe run typed '$(head -n1 "$work/democlick_host.txt")', not '문가자없음'"
"$hanframe" run --keys '{Shift+Space}gks{F9}{Click:270,120}{Enter}{Enter}' --johab --png "$work/demopick_host.png" \
  > "$work/demopick_host.txt"
[[ $(head -n1 "$work/demopick_host.txt") == "문자없음漢" ]] ||
  fail "demo pick: hanframe run typed '$(head -n1 "$work/demopick_host.txt")', not '문자없음漢'"
for case in click pick; do
  box "demo$case" svga_s3 "DEMO.EXE > OUT.TXT" @status
  wait_graphics "demo$case"
  sleep 0.5
  if [[ $case == click ]]; then
    click 178 27
    type_keys shift+space r k
  else
    type_keys shift+space g k s F9
    sleep 0.3
    click 270 120
  fi
  press Return
  wait_screen "demo$case" "$work/demo${case}_host.png" 34-34
  box_keys_to_end "demo$case" space
  [[ $(box_status) == 0 ]] || fail "demo $case: exit status $(box_status) (expected 0)"
  want_hex=$(sed -n 2p "$work/demo${case}_host.txt")
  got_hex=$(od -An -v -tx1 "$box_dir/c/OUT.TXT" | tr -d ' \n' | tr a-f A-F)
  [[ $got_hex == "${want_hex}0D0A" ]] ||
    fail "demo $case: it wrote $got_hex, where hanframe run --johab gives $want_hex (and a line end)"
done
echo "dosbox test: a click in the demo's field put 가 where it pointed, a click on a candidate picked 漢, as hanframe run does, the same final screens"

# ---- the demo, typed in 390 ----
"$hanframe" run --layout 390 --keys "$demo_script_390{Enter}" --johab --png "$work/demo390_host.png" \
  > "$work/demo390_host.txt"
[[ $(head -n1 "$work/demo390_host.txt") == "hi한글1" ]] ||
  fail "demo 390: hanframe run typed '$(head -n1 "$work/demo390_host.txt")', not 'hi한글1'"
want_hex=$(sed -n 2p "$work/demo390_host.txt")
box demo390 svga_s3 "DEMO.EXE --layout 390 > OUT.TXT" @status
wait_graphics demo390
sleep 0.5
type_keys "${demo_keys_390[@]}"
wait_screen demo390 "$work/demo390_host.png" 34-34
box_keys_to_end demo390 space
[[ $(box_status) == 0 ]] || fail "demo 390: exit status $(box_status) (expected 0)"
got_hex=$(od -An -v -tx1 "$box_dir/c/OUT.TXT" | tr -d ' \n' | tr a-f A-F)
[[ $got_hex == "${want_hex}0D0A" ]] ||
  fail "demo 390: it wrote $got_hex, where hanframe run --layout 390 --johab gives $want_hex (and a line end)"
echo "dosbox test: the demo typed in 390 wrote 'hi한글1' ($want_hex) as hanframe run does, the same final screen"

# A layout that is none: the host's one line under the DOS program's name.
"$hanframe" run --layout 4 > /dev/null 2> "$work/layout_host_err.txt" || true
box badlayout svga_s3 "ERR2OUT.COM DEMO.EXE --layout 4 > OUT.TXT" @status
box_end badlayout
[[ $(box_status) == 2 ]] || fail "bad layout: exit status $(box_status) (expected 2, a wrong command line)"
sed 's/^hanframe run: /DEMO: /; s/$/\r/' "$work/layout_host_err.txt" > "$work/layout_want.txt"
cmp -s "$work/layout_want.txt" "$box_dir/c/OUT.TXT" ||
  fail "bad layout: the DOS demo wrote '$(cat -v "$box_dir/c/OUT.TXT")', the host's line is '$(cat -v "$work/layout_want.txt")'"
echo "dosbox test: --layout with a name that is no layout stops the DOS demo with the host's line and status 2"

# ---- the showcase to its end ----
# The emulated PC's last frame is the animation's first; the animation strip
# (rows 400-447) moves with the timer, everything else must be the same.
"$hanframe" run --program showcase --keys '{Enter}' --png "$work/show_host.png" > /dev/null
box showcase svga_s3 "SHOWCASE.EXE > OUT.TXT" @status "ECHO done>DONE.TXT"
wait_screen showcase "$work/show_host.png" 400-447
box_keys_to_end showcase space
[[ $(box_status) == 0 ]] || fail "showcase: exit status $(box_status) (expected 0)"
[[ -f "$box_dir/c/DONE.TXT" ]] || fail "showcase: DOS did not go on after the showcase"
echo "dosbox test: the showcase ran through its pictures and fades to the animation and ended on a key"

# ---- a VGA without VESA BIOS ----
box vgaonly vgaonly "ERR2OUT.COM DEMO.EXE > OUT.TXT" @status "ECHO done>DONE.TXT" "PAUSE"
for _ in $(seq 100); do [[ -f "$box_dir/c/DONE.TXT" ]] && break; sleep 0.2; done
[[ -f "$box_dir/c/DONE.TXT" ]] || fail "vgaonly: DOS did not go on after the demo"
screen=$(screen_size)
box_keys_to_end vgaonly space
[[ $(box_status) == 255 ]] || fail "vgaonly: exit status $(box_status) (expected 255, that is -1)"
[[ $screen != 640x480 && $screen != none ]] || fail "vgaonly: the screen was left in the graphics mode ($screen)"
[[ ! -s "$box_dir/c/OUT.TXT" ]] || fail "vgaonly: the demo wrote '$(cat "$box_dir/c/OUT.TXT")'"
echo "dosbox test: without VBE the demo ended with status -1 in the text screen ($screen), DOS went on"

# ---- fonts missing ----
# Without its fonts the demo stops with one line naming them and status 1,
# the host's line under the DOS program's name.
mkdir -p "$work/empty"
"$hanframe" run --dir "$work/empty" --keys '{Enter}{Enter}' > /dev/null 2> "$work/missing_host_err.txt" || true
box missing svga_s3 "DEL HFONT.FNT" "DEL EFONT.FNT" "ERR2OUT.COM DEMO.EXE > OUT.TXT" @status
box_end missing
[[ $(box_status) == 1 ]] || fail "missing: exit status $(box_status) (expected 1)"
sed 's/^hanframe run: /DEMO: /; s/$/\r/' "$work/missing_host_err.txt" > "$work/missing_want.txt"
cmp -s "$work/missing_want.txt" "$box_dir/c/OUT.TXT" ||
  fail "missing: the DOS demo wrote '$(cat -v "$box_dir/c/OUT.TXT")', the host's line is '$(cat -v "$work/missing_want.txt")'"
echo "dosbox test: without its fonts the DOS demo stops with the host's one line and status 1"

# The showcase without its pictures: the same warnings, and it runs through.
mkdir -p "$work/fonts_only"
cp "$dos/run/HFONT.FNT" "$dos/run/EFONT.FNT" "$work/fonts_only/"
"$hanframe" run --program showcase --dir "$work/fonts_only" --keys '{Enter}' > /dev/null 2> "$work/nopics_host_err.txt"
box nopics svga_s3 "DEL SHOW.BMP" "DEL SHOW.RLE" "ERR2OUT.COM SHOWCASE.EXE > OUT.TXT" @status
wait_graphics nopics
box_keys_to_end nopics space
[[ $(box_status) == 0 ]] || fail "nopics: exit status $(box_status) (expected 0)"
sed 's/^hanframe run: /SHOWCASE: /; s/$/\r/' "$work/nopics_host_err.txt" > "$work/nopics_want.txt"
cmp -s "$work/nopics_want.txt" "$box_dir/c/OUT.TXT" ||
  fail "nopics: the DOS showcase wrote '$(cat -v "$box_dir/c/OUT.TXT")', the host's warnings are '$(cat -v "$work/nopics_want.txt")'"
echo "dosbox test: without its pictures the DOS showcase warns as the host build does and runs through"

# ---- the reader on a CP949 file ----
# A file iconv wrote in CP949 (a line that wraps, a tab, a hanja), two pages
# of it, each screen the host build's for the same keys; Escape ends it.
{
  printf '첫 줄: CP949로 쓴 파일입니다.\r\n'
  printf '이 줄은 아주 길어서 화면의 오른쪽 끝에서 다음 줄로 넘어갑니다. 두 바이트 코드는 나뉘지 않습니다. 똠방각하!\r\n'
  printf '\t탭과 漢字\r\n'
  for k in $(seq 1 40); do printf '%d번째 줄: 다람쥐 헌 쳇바퀴에 타고파\r\n' "$k"; done
} | iconv -f UTF-8 -t CP949 > "$work/READ.TXT"
"$hanframe" run --program reader --keys '{PageDown}{Escape}' --png-at 1:"$work/read1_host.png" \
  --png-at 2:"$work/read2_host.png" -- "$work/READ.TXT" > /dev/null
box_files=("$work/READ.TXT")
box reader svga_s3 "READER.EXE READ.TXT > OUT.TXT" @status "ECHO done>DONE.TXT"
box_files=()
wait_screen reader "$work/read1_host.png"
press Next
wait_screen reader "$work/read2_host.png"
box_keys_to_end reader Escape
[[ $(box_status) == 0 ]] || fail "reader: exit status $(box_status) (expected 0)"
[[ -f "$box_dir/c/DONE.TXT" ]] || fail "reader: DOS did not go on after the reader"
echo "dosbox test: the reader showed both pages of a CP949 file as the host build does and ended on Escape"

# The article of the constitution in CP949: hanja, symbols and a box, its
# page the host build's pixel for pixel.
iconv -f UTF-8 -t CP949 "$here/../app/constitution.txt" > "$work/CONST.TXT"
"$hanframe" run --program reader --keys '{Escape}' --png-at 1:"$work/const_host.png" -- "$work/CONST.TXT" > /dev/null
box_files=("$work/CONST.TXT")
box constitution svga_s3 "READER.EXE CONST.TXT > OUT.TXT" @status
box_files=()
wait_screen constitution "$work/const_host.png"
box_keys_to_end constitution Escape
[[ $(box_status) == 0 ]] || fail "constitution: exit status $(box_status) (expected 0)"
echo "dosbox test: the reader showed the constitution's hanja, symbols and box as the host build does"

# The reader on a file that is not there: one line, status 1, no screen.
"$hanframe" run --program reader --keys '{Escape}' -- NOFILE.TXT > /dev/null 2> "$work/nofile_host_err.txt" || true
box nofile svga_s3 "ERR2OUT.COM READER.EXE NOFILE.TXT > OUT.TXT" @status "ECHO done>DONE.TXT"
box_end nofile
[[ $(box_status) == 1 ]] || fail "nofile: exit status $(box_status) (expected 1)"
sed 's/^hanframe run: /READER: /; s/$/\r/' "$work/nofile_host_err.txt" > "$work/nofile_want.txt"
cmp -s "$work/nofile_want.txt" "$box_dir/c/OUT.TXT" ||
  fail "nofile: the DOS reader wrote '$(cat -v "$box_dir/c/OUT.TXT")', the host's line is '$(cat -v "$work/nofile_want.txt")'"
echo "dosbox test: the reader on a missing file says so in one line, as the host build does, status 1"

# ---- an example, from the same source as on the host ----
# docs/images/colours.png is what the host build of examples/colours.cpp
# shows (the install test holds it to that); the DOS build must show it too,
# and write the title, its result, in Johab.
box colours svga_s3 "COLOURS.EXE > OUT.TXT" @status
wait_screen colours "$here/../../docs/images/colours.png"
box_keys_to_end colours space
[[ $(box_status) == 0 ]] || fail "colours: exit status $(box_status) (expected 0)"
want_hex=$("$hanframe" johab encode '색깔 있는 한글 Colours' | tr -d ' ')
got_hex=$(od -An -v -tx1 "$box_dir/c/OUT.TXT" | tr -d ' \n' | tr a-f A-F)
[[ $got_hex == "${want_hex}0D0A" ]] || fail "colours: it wrote $got_hex, not $want_hex (and a line end)"
echo "dosbox test: examples/colours.cpp on DOS shows the host's picture and writes its title"

# ---- the palette a mode set loads ----
# DEFPAL draws every palette index and presents before it sets a palette:
# both PCs show the same screen, and the DAC it found (its result, in hex)
# is the same 768 components.
"$plain/run/hanframe-default_palette" --dir "$plain/run" --keys '{Wait}{Enter}' \
  --png "$work/defpal_host.png" > "$work/defpal_host.txt"
box defpal svga_s3 "DEFPAL.EXE > OUT.TXT" @status
wait_screen defpal "$work/defpal_host.png"
box_keys_to_end defpal space
[[ $(box_status) == 0 ]] || fail "defpal: exit status $(box_status) (expected 0)"
sed 's/$/\r/' "$work/defpal_host.txt" | cmp -s - "$box_dir/c/OUT.TXT" ||
  fail "defpal: DOSBox's BIOS palette is '$(head -c 96 "$box_dir/c/OUT.TXT")...', the emulated PC's '$(head -c 96 "$work/defpal_host.txt")...'"
echo "dosbox test: a program that draws before setting a palette shows the same screen on both PCs"
