#!/usr/bin/env bash
# The C library, the stack and the heap of a DOS program, in DOSBox:
#   tests/dos/libc_test.sh CASE PLAIN_BUILD EXE_DIR
# CASE is one of
#   conformance  LIBCCHK.EXE prints the lines the host's build of the same
#                source (PLAIN_BUILD/tests/hf_libc_check) prints, and ends
#                with status 0 from a main without a return
#   stack        LIMITS.EXE recurses 5000 frames at the default stack; past
#                it, "LIMITS: stack overflow", status 255, the text mode back
#                and DOS going on to the next line of the batch file
#   heap         a 4 MB vector and a 12 MB block, 100 times, in DOSBox's
#                default 16 MB; a 5 MB vector and a 12 MB block in 32 MB
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case_name=$1
plain=$2
exe_dir=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/hf-dos-libc.XXXXXX")
trap 'rm -rf "$work"' EXIT
box=$work/c # C: in DOSBox; what the test keeps lies beside it
mkdir "$box"

fail() { echo "dos libc $case_name: $*" >&2; echo "--- OUT.TXT" >&2; cat "$box/OUT.TXT" >&2 2>/dev/null || true; exit 1; }

# run STATUS DOSBOX-OPTION... -- COMMAND...: COMMAND in DOSBox, its
# standard output in OUT.TXT (without the "\r"s), its status STATUS.
run() {
  local want=$1; shift
  local opts=()
  while [[ $# -gt 0 && $1 != -- ]]; do opts+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  rm -f "$box/OUT.TXT" "$box/STATUS.TXT"
  "$here/dosbox_run.sh" --timeout 120 ${opts[@]+"${opts[@]}"} "$box" "$@" || fail "DOSBox did not finish (status $?)"
  [[ -f $box/STATUS.TXT ]] || fail "no STATUS.TXT: the batch file did not get past $*"
  local got
  got=$(tr -d '\r\n ' < "$box/STATUS.TXT")
  tr -d '\r' < "$box/OUT.TXT" > "$work/out.txt"
  [[ $got == "$want" ]] || fail "$*: exit status $got, want $want"
}

# expect LINE...: the output is exactly these lines.
expect() {
  printf '%s\n' "$@" | cmp -s - "$work/out.txt" ||
    fail "the output is not: $(printf '[%s] ' "$@")"
}

cp "$exe_dir/LIBCCHK.EXE" "$exe_dir/LIMITS.EXE" "$exe_dir/ERR2OUT.COM" "$box/"
case $case_name in
  conformance)
    now=$(date +%s)
    mkdir "$work/host"
    (cd "$work/host" && "$plain/tests/hf_libc_check" "$now" > ../host.txt) || fail "the host's build of the program failed"
    run 0 -- LIBCCHK.EXE "$now"
    diff "$work/host.txt" "$work/out.txt" > "$work/diff.txt" ||
      { cat "$work/diff.txt" >&2; fail "DOS and the host print different lines"; }
    ;;
  stack)
    run 0 -- LIMITS.EXE deep 5000
    expect "deep: 5000 frames (0)"
    # Past the 1 MB: the one line on standard error, the text mode back
    # (the program had set 320x200), and the batch file goes on.
    run 255 --post "LIMITS.EXE mode >> OUT.TXT" -- ERR2OUT.COM LIMITS.EXE deep-vga 100000
    expect "LIMITS: stack overflow" "mode: 03"
    ;;
  heap)
    run 0 -- LIMITS.EXE heap 100 4
    expect "heap: 100 rounds of a 4 MB vector and a 12 MB block"
    run 0 --set dosbox.memsize=32 -- LIMITS.EXE heap 100 5
    expect "heap: 100 rounds of a 5 MB vector and a 12 MB block"
    ;;
  *) fail "no such case" ;;
esac
