#!/usr/bin/env bash
# One case of the DOS smoke programs in DOSBox:
#   tests/dos/smoke_test.sh CASE EXE_DIR
# runs the case's program in a folder of its own, then checks its standard
# output (and the exception line the host writes) and its exit status.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case_name=$1
exe_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/hf-dos-smoke.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "dos smoke $case_name: $*" >&2; echo "--- OUT.TXT" >&2; cat "$work/OUT.TXT" >&2 2>/dev/null || true; exit 1; }

# run EXE STATUS DOSBOX-OPTION... -- ARGS...
run() {
  local exe=$1 want=$2; shift 2
  local opts=()
  while [[ $# -gt 0 && $1 != -- ]]; do opts+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  cp "$exe_dir/$exe" "$work/"
  "$here/dosbox_run.sh" "${opts[@]}" "$work" "$exe" "$@" || fail "DOSBox did not finish (status $?)"
  [[ -f $work/STATUS.TXT ]] || fail "no STATUS.TXT: the batch file did not get past the program"
  local got
  got=$(tr -d '\r\n ' < "$work/STATUS.TXT")
  [[ $got == "$want" ]] || fail "exit status $got, want $want"
}

# expect LINE...: OUT.TXT holds exactly these lines (extended regular expressions).
expect() {
  local i=0 line
  mapfile -t lines < <(tr -d '\r' < "$work/OUT.TXT")
  [[ ${#lines[@]} -eq $# ]] || fail "${#lines[@]} lines, want $#"
  for want in "$@"; do
    line=${lines[$i]}
    [[ $line =~ ^$want$ ]] || fail "line $((i + 1)): '$line', want '$want'"
    i=$((i + 1))
  done
}

hello_lines=("hello from protected mode" "relocated pointers work "
             "bss is zero" "64-bit division works" "start block fits" "host: own"
             "tail:\[ one two\]" "extended memory works")
case $case_name in
  hello)
    run SMHELLO.EXE 42 -- one two
    expect "${hello_lines[@]}" ;;
  hello-386)  # the stub, the host and the toolchain's code on a 386
    run SMHELLO.EXE 42 --set cpu.cputype=386 -- one two
    expect "${hello_lines[@]}" ;;
  hello-noxms)  # no XMS driver: memory from int 15h AH=88h (which DOSBox
                # answers only without XMS and EMS), A20 by hand
    run SMHELLO.EXE 42 --set dos.xms=false --set dos.ems=false -- one two
    expect "${hello_lines[@]}" ;;
  ticks)  # at DOSBox's own pace (core and cycles auto, as it ships)
    run SMTICKS.EXE 0 --set cpu.core=auto --set cpu.cycles=auto --
    expect "ticks: handler ([0-9]+), BIOS \1, interrupts were on, DF clear, ESP high half 0, ESP kept" ;;
  fault)
    # vector, status, message; each in a fresh DOSBox
    while read -r arg status text; do
      run SMFAULT.EXE "$status" -- "$arg"
      expect "fault $arg" "CPU exception $text at 00[0-9A-F]{2}:00[0-9A-F]{6}.*"
    done <<'CASES'
UD 134 06h \(invalid opcode\)
GP 141 0Dh \(general protection fault\)
DE 128 00h \(divide error\)
CASES
    ;;
  cp949)  # the toolkit's CP949 conversions, on bytes iconv wrote
    run SMCP949.EXE 0 --
    mapfile -t lines < <(tr -d '\r' < "$work/OUT.TXT")
    [[ ${#lines[@]} -gt 1 && ${lines[-1]} == "all ok" ]] || fail "not all checks held"
    ;;
  dpmi)
    run SMDPMI.EXE 0 --
    mapfile -t lines < <(tr -d '\r' < "$work/OUT.TXT")
    [[ ${#lines[@]} -gt 1 && ${lines[-1]} == "all ok" ]] || fail "not all checks held"
    ;;
  restore)
    # After a normal exit, an exit by exception, an exit DOS makes from
    # real mode, and vectors set through 0201h and 0205h, the next program
    # finds the IRQ vectors, vector 66h,
    # the PIC masks and A20 as they were before.
    cp "$exe_dir/IVTDUMP.COM" "$work/"
    while read -r exe status arg; do
      run "$exe" "$status" --pre "IVTDUMP > BEFORE.TXT" --post "IVTDUMP > AFTER.TXT" -- $arg
      [[ -s $work/BEFORE.TXT ]] || fail "IVTDUMP wrote nothing"
      cmp -s "$work/BEFORE.TXT" "$work/AFTER.TXT" ||
        fail "$exe left the machine changed: $(diff "$work/BEFORE.TXT" "$work/AFTER.TXT" | tr '\n' ' ')"
    done <<'CASES'
SMTICKS.EXE 0
SMDPMI.EXE 0
SMFAULT.EXE 141 GP
SMFAULT.EXE 7 RX
CASES
    ;;
  no-memory)
    # DOSBox without XMS but with EMS answers int 15h AH=88h with 0: no
    # extended memory.  The host refuses (one line on stderr, status 1)
    # and leaves the machine as it found it.
    cp "$exe_dir/IVTDUMP.COM" "$work/"
    run SMHELLO.EXE 1 --set dos.xms=false --set dos.ems=true \
      --pre "IVTDUMP > BEFORE.TXT" --post "IVTDUMP > AFTER.TXT" --
    expect
    cmp -s "$work/BEFORE.TXT" "$work/AFTER.TXT" || fail "the machine was left changed"
    ;;
  present-host)
    # A DPMI host that is there is used, not our own: one that cannot run
    # 32-bit clients, and one whose switch fails, are refused with a line.
    cp "$exe_dir/FAKEDPMI.COM" "$work/"
    while read -r arg text; do
      run SMHELLO.EXE 1 --pre "FAKEDPMI $arg" --
      expect "$text"
    done <<'CASES'
16 The DPMI host cannot run 32-bit programs\.
FAIL The DPMI host refused the switch to protected mode\.
CASES
    ;;
  damaged)
    # A damaged or truncated executable: the loader refuses it with its one
    # line on standard error (ERR2OUT keeps it) and status 1, whichever of
    # its checks finds the damage, and leaves the machine as it found it.
    good=$exe_dir/SMHELLO.EXE
    read -r last pages < <(od -An -tu2 -j2 -N4 "$good")
    stub=$(( last ? (pages - 1) * 512 + last : pages * 512 ))
    file_bytes=$(od -An -tu4 -j$((stub + 8)) -N4 "$good" | tr -d ' ')
    size=$(stat -c %s "$good")
    # poke OFFSET BYTES...: BAD.EXE is SMHELLO.EXE with these bytes written at OFFSET
    poke() { local at=$1; shift; printf "$(printf '\\x%s' "$@")" |
      dd of="$work/BAD.EXE" bs=1 seek="$at" conv=notrunc status=none; }
    cp "$exe_dir/IVTDUMP.COM" "$work/"
    while read -r damage; do
      cp "$good" "$work/BAD.EXE"
      case $damage in
        no-header) truncate -s $((stub + 16)) "$work/BAD.EXE" ;;
        magic) poke "$stub" 58 ;;
        huge-file) poke $((stub + 8)) 00 00 00 40 ;;
        short-file) truncate -s $((stub + 32 + file_bytes / 2)) "$work/BAD.EXE" ;;
        short-relocs) truncate -s $((size - 2)) "$work/BAD.EXE" ;;
        relocation) poke $((size - 4)) fd ff ff 7f ;;
      esac
      run ERR2OUT.COM 1 --pre "IVTDUMP > BEFORE.TXT" --post "IVTDUMP > AFTER.TXT" -- BAD.EXE
      expect "This program's file is damaged or truncated: no valid 32-bit image at its end\\."
      cmp -s "$work/BEFORE.TXT" "$work/AFTER.TXT" || fail "$damage: the machine was left changed"
    done <<'CASES'
no-header
magic
huge-file
short-file
short-relocs
relocation
CASES
    ;;
  *) fail "no such case" ;;
esac
