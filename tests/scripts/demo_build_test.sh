#!/usr/bin/env bash
# The demo's build on a machine with only what `scripts/setup.sh` installs:
# scripts/build.sh, as scripts/demo.sh calls it, configures and builds with
# doxygen, GoogleTest and Google Benchmark unfindable, and the demo it
# built starts and runs (headless, typed through the runner).
#   demo_build_test.sh SOURCE_DIR SCRATCH_BUILD_DIR
set -euo pipefail
src=$1
build=$2
fail() { echo "demo build test: $*" >&2; exit 1; }

rm -rf "$build"
mkdir -p "$(dirname "$build")"
"$src/scripts/build.sh" "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Doxygen=ON > "$build.log" 2>&1 ||
  { cat "$build.log" >&2; fail "the build failed without the test packages"; }
if ninja -C "$build" -t targets all | grep -qE '^(test_[a-z_]+|hanframe-bench|docs): '; then
  fail "the demo's build made test, benchmark or documentation targets"
fi
cd "$build/run"
out=$(./hanframe-demo --keys '{Backspace}{Backspace}{Backspace}{Backspace}' --hangul '시작' --keys '{Enter}{Enter}') ||
  fail "the demo did not run"
[[ $out == "시작" ]] || fail "the demo returned '$out', not 시작"
# Where there is no display, scripts/demo.sh gives a hanframe run line
# instead: its keys type what its words say.
hint_keys=$(sed -n "s/^hint_keys='\(.*\)'\$/\1/p" "$src/scripts/demo.sh")
[[ -n $hint_keys ]] || fail "scripts/demo.sh has no hint_keys"
hint=$(../tools/hanframe run --keys "$hint_keys" --png "$build/hint.png") || fail "the hint of scripts/demo.sh failed"
[[ $hint == "한글" ]] || fail "the hint of scripts/demo.sh types '$hint', not 한글"
echo "demo build test: built without doxygen, GoogleTest and Benchmark; the demo returned $out, the hint $hint"
