#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer under ASan and UBSan (in build-fuzz) and runs
# each for a bounded time on a copy of its seed corpus. Any crash, hang (an input that takes
# longer than the timeout), sanitizer report or leak fails the run; the input that caused it
# is kept in build-fuzz/findings/ - add it to tests/fuzz/corpus/<target>/ once it is fixed, so
# every build replays it.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
#
# FUZZ_SEED=N makes a run repeatable: libFuzzer's random seed is N, each target starts from its
# seed corpus alone (a fresh work corpus), and with FUZZ_RUNS=M it stops after M inputs instead
# of after the time, so the same inputs are tried on every machine however fast. ./test.sh runs
# it that way. Without FUZZ_SEED each run draws a seed (printed in the log) and the work corpus
# grows from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(save_file level_file input_script settings_file report); fi

cxx="${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}"
cc="${FUZZ_CC:-$(command -v clang || command -v clang-14 || true)}"
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz: clang is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
build=build-fuzz
# The compiler is chosen when the folder is first configured (naming it again later would make
# CMake start the cache afresh and drop the options).
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DVALTORIS_FUZZ=ON -DVALTORIS_DESKTOP=OFF -DVALTORIS_WERROR="${VALTORIS_WERROR:-OFF}" >/dev/null
else
  CC="$cc" CXX="$cxx" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALTORIS_FUZZ=ON \
    -DVALTORIS_DESKTOP=OFF -DVALTORIS_WERROR="${VALTORIS_WERROR:-OFF}" >/dev/null
fi
# The build's lines go to its log, shown only when it fails.
if ! ninja -C "$build" -j "${FUZZ_JOBS:-4}" "${targets[@]/#/fuzz_}" >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  echo "fuzz: the build failed" >&2
  exit 1
fi

mkdir -p "$build/findings"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  extra=()
  limit=(-max_total_time="$seconds")
  if [ -n "${FUZZ_SEED:-}" ]; then
    work="$build/corpus-seed-${FUZZ_SEED}/$t"
    rm -rf "$work"
    extra+=(-seed="$FUZZ_SEED")
    if [ -n "${FUZZ_RUNS:-}" ]; then limit=(-runs="$FUZZ_RUNS"); fi
  fi
  mkdir -p "$work"
  if [ -f "tests/fuzz/$t.dict" ]; then extra+=("-dict=tests/fuzz/$t.dict"); fi
  case "$t" in
    save_file) extra+=(-max_len=2048) ;;
    # Past the level file's size limit (256 KiB), so the fuzzer reaches every limit.
    level_file) extra+=(-max_len=270000) ;;
    # Past the input script's nesting and the settings file's size limit (64 KiB).
    settings_file) extra+=(-max_len=70000) ;;
    *) extra+=(-max_len=8192) ;;
  esac
  # New inputs go to the work corpus (kept between runs on this machine); the seeds are read only.
  if ! "./$build/fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$t-" "${extra[@]}" "$work" "tests/fuzz/corpus/$t" \
      >"$build/fuzz-$t.log" 2>&1; then
    echo "fuzz: $t FAILED; the log is $build/fuzz-$t.log and the input is in $build/findings/" >&2
    grep -E "ERROR|SUMMARY|runtime error|fuzz_$t:" "$build/fuzz-$t.log" | head -n 20 >&2 || true
    status=1
  else
    units=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$build/fuzz-$t.log" | grep -oE "[0-9]+$" || echo "?")
    peak=$(grep -oE "stat::peak_rss_mb: *[0-9]+" "$build/fuzz-$t.log" | grep -oE "[0-9]+$" || echo "?")
    echo "fuzz: $t passed: $units inputs${FUZZ_SEED:+ from seed $FUZZ_SEED}, peak $peak MB"
  fi
done
exit $status
