#!/usr/bin/env bash
# The API reference: the docs target builds without a warning, and the same
# settings refuse a header with a public function that has no comment.
#   docs_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "docs test: $*"; exit 1; }

cmake --build "$build" --target docs > "$build/docs/test.log" 2>&1 || { cat "$build/docs/test.log"; fail "docs failed"; }
[[ -s "$build/docs/warnings.txt" ]] && { cat "$build/docs/warnings.txt"; fail "the reference has warnings"; }
[[ -f "$build/docs/html/index.html" ]] || fail "no reference in $build/docs/html"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
{
  cat "$build/docs/Doxyfile"
  echo "INPUT = $here/undocumented.h"
  echo "USE_MDFILE_AS_MAINPAGE ="
  echo "OUTPUT_DIRECTORY = $scratch"
  echo "WARN_LOGFILE = $scratch/warnings.txt"
} > "$scratch/Doxyfile"
if (cd "$scratch" && doxygen Doxyfile > /dev/null 2>&1); then
  fail "a public function without a comment did not fail the reference"
fi
grep -q "docs_fixture_undocumented" "$scratch/warnings.txt" || fail "the failure does not name the function"
if grep -q "docs_fixture_documented" "$scratch/warnings.txt"; then fail "the commented function was refused too"; fi
echo "docs test: the reference builds clean and refuses an undocumented function"
