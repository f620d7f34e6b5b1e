#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer and the address and
# undefined-behaviour sanitizers, and runs each one for SECONDS (default 60)
# from the corpus kept in the tree. New inputs found go to the build folder's
# corpus copy, never into the tree; a failing input is kept under
# <build>/fuzz-findings/ and the script ends non-zero.
#   scripts/fuzz.sh [SECONDS]        FUZZ_BUILD_DIR (default build-fuzz), JOBS (default 6)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${JOBS:-6}"

"$root/scripts/setup.sh" clang-14 libclang-rt-14-dev libfuzzer-14-dev

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELIVERY_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_all

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/fuzz-findings"
failed=()
for seeds in "$root"/fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  echo "== fuzz_$name: $seconds s"
  if ! "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-findings/$name-" "$work" "$seeds" 2>"$build/fuzz-findings/$name.log"; then
    failed+=("$name")
    tail -40 "$build/fuzz-findings/$name.log"
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-findings/$name.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found by ${failed[*]} (inputs and logs in $build/fuzz-findings)"
  exit 1
fi
echo "fuzz: every target ran $seconds s without a fault"
