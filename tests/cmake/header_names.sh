#!/usr/bin/env bash
# The public headers take no names from the program that includes them:
# each compiles on its own, followed by a program's constants that share
# their names with the C library's limits (NAME_MAX, PATH_MAX, INT_MAX,
# CHAR_BIT), which <limits.h> would have made macros.  kbd_table.h and
# tmr_slots.h hold the fields shared with interrupt handlers, which are
# atomics, so they need <atomic> and are left out; kbd.h and tmr.h, which a
# program includes to call the driver and the timers, are not.
#   header_names.sh CXX INCLUDE_ROOT HEADER...
set -euo pipefail
cxx=$1
root=$2
shift 2
includes=()
for dir in "$root"/*/; do includes+=("-I$dir"); done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
faults=0
for header in "$@"; do
  case $header in input/kbd_table.h | timing/tmr_slots.h) continue ;; esac
  printf '#include "%s"\nconstexpr int NAME_MAX = 1, PATH_MAX = 2, INT_MAX = 3, CHAR_BIT = 4;\nint main() { return NAME_MAX + PATH_MAX + INT_MAX + CHAR_BIT; }\n' \
    "$header" > "$scratch/t.cpp"
  if ! "$cxx" -std=c++20 -fsyntax-only "${includes[@]}" "$scratch/t.cpp" 2> "$scratch/err.txt"; then
    echo "header names: $header takes a name from the program: $(grep -m1 error "$scratch/err.txt")"
    faults=$((faults + 1))
  fi
done
[[ $faults -eq 0 ]] || exit 1
echo "header names: $# public headers take no names from the program that includes them"
