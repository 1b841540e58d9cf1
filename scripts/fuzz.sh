#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each, one after another, for SECONDS (default 60) from its seed corpus in fuzz/corpus/.
# The corpus is copied to a scratch folder first, so the inputs the fuzzer adds never reach the
# repository. Fails when a target finds a crash, a hang, a sanitizer report or a memory blow-up;
# the scratch folder is then kept, with the input that did it and the target's log.
#   fuzz.sh [SECONDS] [TARGET...]     e.g. fuzz.sh 300 filter table_file
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
"$root/scripts/setup.sh"

build=${TARN_FUZZ_BUILD_DIR:-"$root/build-fuzz"}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTARN_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target tarn_fuzz_targets -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every fuzz program, so that none is built and then left out.
  for source in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarn-fuzz.XXXXXX")
# The targets that read files write each input to a temporary folder: in memory when the system
# has one, as on a disk every input would wait for it.
target_tmp=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && target_tmp=/dev/shm
failed=()
for target in "${targets[@]}"; do
  work="$scratch/$target"
  mkdir -p "$work/corpus"
  if [ ! -d "$root/fuzz/corpus/$target" ]; then
    echo "fuzz_$target has no seed corpus in fuzz/corpus/$target" >&2
    exit 1
  fi
  cp -R "$root/fuzz/corpus/$target/." "$work/corpus/"
  status=0
  TMPDIR="$target_tmp" "$build/fuzz/fuzz_$target" "$work/corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" >"$work/log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
  findings=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o \
    -name 'oom-*' -o -name 'leak-*' \))
  if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    failed+=("$target")
    echo "fuzz_$target: FAILED (exit $status) after ${runs:-?} runs; log and input in $work"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|Broken promise|.*runtime error)' "$work/log" | head -5 || true
  else
    echo "fuzz_$target: ${runs:-?} runs in ${seconds}s, ${speed:-?} exec/s, no finding"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (kept in $scratch)" >&2
  exit 1
fi
rm -rf "$scratch"
