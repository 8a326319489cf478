#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each in turn.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    each target for SECONDS (default 10)
#   scripts/fuzz.sh --runs N [TARGET...]     each target for N executions
#   --workers W (before the others)           W processes per target sharing
#                                             its corpus; with --runs, N is
#                                             split between them
#
# TARGET is a name such as pcx or convert (fuzz/fuzz_pcx.cpp, ...); without
# one every target runs.  Each starts from its seeds in fuzz/corpus/<target>
# and from what earlier runs added in build/fuzz/corpus/<target>.  An input
# that breaks a target is kept in build/fuzz/artifacts/ and the script ends
# with status 1 after the other targets have run.  One line per target gives
# executions, executions per second, and the coverage libFuzzer reached
# (cov: code edges, ft: features).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test

workers=1
if [[ "${1:-}" == "--workers" ]]; then
  workers=${2:?--workers wants a number}
  [[ $workers =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --workers wants a number, not $workers" >&2; exit 2; }
  shift 2
fi
limit=(-max_total_time=10)
if [[ "${1:-}" == "--runs" ]]; then
  runs_wanted=${2:?--runs wants a number}
  [[ $runs_wanted =~ ^[0-9]+$ ]] || { echo "fuzz: --runs wants a number, not $runs_wanted" >&2; exit 2; }
  limit=(-runs=$(((runs_wanted + workers - 1) / workers)))
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi

mkdir -p build
# Several runs of this script may start together (one target each): the
# build is done by one at a time, and the later ones find it up to date.
exec 9> build/fuzz.lock
flock 9
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHF_SANITIZE=address,undefined -DHF_BUILD_BENCH=OFF -DHF_FUZZ=ON > build/fuzz.configure.log 2>&1 ||
  { cat build/fuzz.configure.log; exit 1; }
# HF_JOBS caps the build jobs, as in scripts/test.sh.
ninja -C build/fuzz -j "${HF_JOBS:-$(nproc)}" hf_fuzz
flock -u 9

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for source in fuzz/fuzz_*.cpp; do
    name=${source#fuzz/fuzz_}
    targets+=("${name%.cpp}")
  done
fi

# The convert target writes its pictures as named files: into memory when
# the system has a memory file system.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

failed=()
for t in "${targets[@]}"; do
  binary=build/fuzz/fuzz/fuzz_$t
  [[ -x $binary ]] || { echo "fuzz: no target $t" >&2; exit 2; }
  # The font files are 15616 bytes together; pictures and texts stay small.
  max_len=4096
  [[ $t == fonts ]] && max_len=20000
  mkdir -p "build/fuzz/corpus/$t" build/fuzz/artifacts
  status=0
  # -close_fd_mask=3: the code's own messages (a short font file, a libpng
  # warning) are not wanted once per input; libFuzzer and the sanitizers
  # keep reporting on a stream of their own.
  pids=()
  logs=()
  for ((w = 1; w <= workers; w++)); do
    log=build/fuzz/$t.log
    [[ $workers -gt 1 ]] && log=build/fuzz/$t.$w.log
    logs+=("$log")
    "$binary" "${limit[@]}" -max_len=$max_len -timeout=25 -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" > "$log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=$?
  done
  # Executions and their rate add up over the workers; the coverage is the
  # widest any of them reached.
  runs=0 speed=0 cov=0 ft=0
  for log in "${logs[@]}"; do
    r=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    s=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    c=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$last")
    f=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$last")
    runs=$((runs + ${r:-0})) speed=$((speed + ${s:-0}))
    ((${c:-0} > cov)) && cov=$c
    ((${f:-0} > ft)) && ft=$f
  done
  printf 'fuzz %-8s %12s executions %8s exec/s  cov %5s  ft %6s' "$t" "$runs" "$speed" "$cov" "$ft"
  [[ $workers -gt 1 ]] && printf '  (%d workers)' "$workers"
  if [[ $status -ne 0 ]]; then
    printf '  FAILED (see %s)\n' "${logs[*]}"
    grep -hE '^(fuzz:|==[0-9]+==ERROR|SUMMARY)|Test unit written' "${logs[@]}" | head -5 >&2 || true
    failed+=("$t")
  else
    printf '\n'
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: ${failed[*]} found inputs that break them" >&2
  exit 1
fi
