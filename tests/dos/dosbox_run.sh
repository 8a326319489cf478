#!/usr/bin/env bash
# Runs one DOS command in DOSBox without a display and waits for it to end.
#
#   tests/dos/dosbox_run.sh [--set SECTION.KEY=VALUE]... [--pre LINE]... [--post LINE]...
#                           [--timeout SECONDS] DIR COMMAND...
#
# DIR is mounted as C: and is the current directory; COMMAND's standard
# output goes to DIR/OUT.TXT and its exit status (ERRORLEVEL) to
# DIR/STATUS.TXT as a number.  --set adds or changes a line of the generated
# dosbox.conf (e.g. --set dos.xms=false); --pre and --post add batch lines
# before COMMAND and after its status is taken.  DOSBox reads no other
# configuration: HOME is a fresh folder inside DIR.  Exits 124 when DOSBox
# had to be stopped after the timeout (60 s by default).
set -euo pipefail

declare -A conf=(
  [sdl.output]=surface
  [dosbox.machine]=svga_s3
  [dosbox.memsize]=16
  [cpu.core]=normal
  [cpu.cycles]=max
  [mixer.nosound]=true
  [speaker.pcspeaker]=false
  [speaker.tandy]=off
  [speaker.disney]=false
  [midi.mpu401]=none
  [sblaster.sbtype]=none
  [gus.gus]=false
  [dos.xms]=true
  [dos.ems]=true
)
timeout=60
pre=()
post=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --set) conf[${2%%=*}]=${2#*=}; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --pre) pre+=("$2"); shift 2 ;;
    --post) post+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
[[ $# -ge 2 ]] || { echo "usage: $0 [--set SECTION.KEY=VALUE]... DIR COMMAND..." >&2; exit 2; }
dir=$(cd "$1" && pwd)
shift

rm -f "$dir/OUT.TXT" "$dir/STATUS.TXT"
# ERRORLEVEL n holds for any status >= n: the last line that holds names it.
{
  printf '@ECHO OFF\r\nSET S=0\r\n'
  for line in "${pre[@]}"; do printf '%s\r\n' "$line"; done
  printf '%s > OUT.TXT\r\n' "$*"
  for n in $(seq 1 255); do printf 'IF ERRORLEVEL %d SET S=%d\r\n' "$n" "$n"; done
  printf 'ECHO %%S%%> STATUS.TXT\r\n'
  for line in "${post[@]}"; do printf '%s\r\n' "$line"; done
} > "$dir/RUN.BAT"

mkdir -p "$dir/.dosbox-home"
{
  for section in sdl dosbox cpu mixer speaker midi sblaster gus dos; do
    echo "[$section]"
    for key in "${!conf[@]}"; do
      [[ ${key%%.*} == "$section" ]] && echo "${key#*.}=${conf[$key]}"
    done
  done
  echo "[autoexec]"
  echo "mount c \"$dir\""
  echo "c:"
  echo "call RUN.BAT"
  echo "exit"
} > "$dir/dosbox.conf"

status=0
HOME="$dir/.dosbox-home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout -k 5 "$timeout" dosbox -conf "$dir/dosbox.conf" > "$dir/dosbox.log" 2>&1 || status=$?
exit "$status"
