#!/usr/bin/env bash
# Builds hanframe and runs every test: the plain build, the build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests of the
# emulated PC's interrupt thread under ThreadSanitizer, the DOS build
# with its programs run in DOSBox, the web build with its pages run in
# headless Chromium, and each fuzz target for a few seconds (scripts/fuzz.sh
# runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test

# HF_JOBS caps the build and test jobs (all processors by default), for a
# machine that other work shares.
jobs=${HF_JOBS:-$(nproc)}
run() { # run NAME CMAKE-ARGS... -- CTEST-ARGS...
  local name=$1; shift
  local cmake_args=() ctest_args=()
  while [[ $# -gt 0 && $1 != -- ]]; do cmake_args+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  ctest_args=("$@")
  echo "== $name"
  cmake -S . -B "build/$name" -G Ninja -Wno-dev "${cmake_args[@]}" > "build/$name.configure.log" 2>&1 ||
    { cat "build/$name.configure.log"; return 1; }
  ninja -C "build/$name" -j "$jobs"
  (cd "build/$name" && ctest --output-on-failure -j "$jobs" --timeout 300 "${ctest_args[@]}")
}

mkdir -p build
run plain -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DHF_BUILD_BENCH=ON
# The sanitizer builds take the plain build's fonts rather than fit them
# again, instrumented; the builder's own tests still run the fit in them.
fonts=-DHF_FONTS_FROM=$PWD/build/plain/run
run asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHF_SANITIZE=address,undefined -DBUILD_TESTING=ON -DHF_BUILD_BENCH=OFF "$fonts"
run tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHF_SANITIZE=thread -DBUILD_TESTING=ON -DHF_BUILD_BENCH=OFF "$fonts" -- -R RealTime
run dos -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=platform/dos/toolchain.cmake
run web -DCMAKE_TOOLCHAIN_FILE=platform/web/toolchain.cmake
echo "== fuzz"
scripts/fuzz.sh 3
