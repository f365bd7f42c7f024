#!/usr/bin/env bash
# The soak: the autopilot plays level after level in one process (the shipped levels cycling,
# a fresh random seed per level, random extra touches on other fingers) under AddressSanitizer
# and UndefinedBehaviorSanitizer, in build-asan. It fails on any sanitizer report or leak, any
# engine error line, a non-finite or runaway position, negative health, a level that never
# ends, or memory in use at level start that trends upward.
#
#   scripts/soak.sh [levels, default 5 rounds of the shipped levels and 2] [seed, default 1]
# The same levels and seed play the same run on every machine (./test.sh runs the defaults: two
# rounds of warm-up and the shortest window the memory measure can judge, three rounds and a
# level; the first level's start is not measured). The default follows the number of shipped
# level files, so a level added to the game keeps the memory measure in the run. scripts/soak-random.sh
# plays a long run from a fresh seed. The seed and the per-level seeds are printed, so a failing
# run can be repeated exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
shipped=$(find assets/levels -maxdepth 1 -name 'Level*.json' | wc -l)
levels="${1:-$((5 * shipped + 2))}"
seed="${2:-1}"
build="${SOAK_BUILD:-build-asan}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALTORIS_SANITIZE=ON -DVALTORIS_DESKTOP=OFF \
  -DVALTORIS_WERROR="${VALTORIS_WERROR:-OFF}" >/dev/null
# The build's lines go to its log, shown only when it fails.
if ! ninja -C "$build" -j "${SOAK_JOBS:-4}" test_reliability >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  echo "soak: the build failed" >&2
  exit 1
fi

# UBSan stops at the first report; LeakSanitizer runs at exit.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export VALTORIS_SOAK_LEVELS="$levels" VALTORIS_SOAK_SEED="$seed"
echo "soak: $levels levels, seed $seed, under ASan and UBSan"
start=$(date +%s)
log="$build/soak-$seed.log"
if ! "./$build/test_reliability" --gtest_filter='Soak.*' >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "soak: FAILED after $(( $(date +%s) - start )) s; the whole log is $log" >&2
  exit 1
fi
# The summary; the warnings and the progress lines stay in the log.
grep -E '^soak: ([0-9]+ levels played|in use at level start|too few levels)' "$log" || true
echo "soak: passed in $(( $(date +%s) - start )) s; the whole log is $log"
