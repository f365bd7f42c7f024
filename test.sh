#!/usr/bin/env bash
# Sets up the machine, builds Valtoris and runs the whole test suite. Every randomised phase
# plays a fixed seed, so a run passes or fails the same way on every machine and every time.
# Each phase prints one line when it passes; a failing one shows its log.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
# The tree keeps one format (.clang-format); scripts/format.sh fixes what this finds.
bash scripts/format.sh --check
echo "test: format checked"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
# The fuzz and soak builds (scripts/) read it too.
export VALTORIS_WERROR="$werror"
# quiet <log> <command...>: keeps a step's output in its log and shows it only when the step fails.
quiet() {
  local log="$1"
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "test.sh: failed: $*" >&2
    return 1
  fi
}
mkdir -p build
# Bullet's source, to build it into the game (the system library is used when it cannot be had).
bullet_source=$(bash scripts/bullet-source.sh "$PWD/build-deps/bullet-source" || true)
quiet build/configure.log cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALTORIS_WERROR="$werror" \
  -DVALTORIS_BULLET_SOURCE="$bullet_source"
quiet build/build.log cmake --build build -j "$(nproc)"
echo "test: built"
quiet build/ctest.log ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
echo "test: suite: $(grep -E "tests passed|tests failed" build/ctest.log)"
# The web bundle in a real browser: a phone-sized headless chromium plays it by touch (about a
# minute, plus the web build; tests/web/run.sh installs chromium and playwright-core if missing).
bash tests/web/run.sh
echo "test: browser test passed"
# Then the reliability runs that need builds of their own (see scripts/), after the browser
# test: each of the five fuzzers for a fixed number of inputs from a fixed seed under libFuzzer,
# ASan and UBSan, and the soak at its fixed seed under ASan and UBSan (two rounds of every level
# to warm up, then the window the memory measure needs). Together about ten minutes on top of
# the suite, most of it the two builds. VALTORIS_QUICK=1 leaves them out for a quick local run;
# scripts/soak-random.sh is the long soak from a fresh seed.
if [ "${VALTORIS_QUICK:-}" != "1" ]; then
  FUZZ_JOBS="$(nproc)" FUZZ_SEED="${VALTORIS_FUZZ_SEED:-1}" FUZZ_RUNS="${VALTORIS_FUZZ_RUNS:-20000}" bash scripts/fuzz.sh
  echo "test: fuzzers passed"
  SOAK_JOBS="$(nproc)" bash scripts/soak.sh "${VALTORIS_SOAK_LEVELS:-}" "${VALTORIS_SOAK_SEED:-1}"
fi
echo "test: all passed"
