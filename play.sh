#!/usr/bin/env bash
# Sets up the machine, builds Valtoris and starts the game. With no display it plays one level
# headless with the autopilot and prints the run report. Each step prints one line; the build's
# own output goes to its log, shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
mkdir -p build
quiet() {
  local log="$1"
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "play: failed: $*" >&2
    exit 1
  fi
}
# Bullet's source, to build it into the game (the system library is used when it cannot be had).
bullet_source=$(bash scripts/bullet-source.sh "$PWD/build-deps/bullet-source" || true)
quiet build/configure.log cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALTORIS_BULLET_SOURCE="$bullet_source"
quiet build/build.log cmake --build build -j "$(nproc)" --target valtoris
echo "play: built build/valtoris"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && ./build/valtoris --help >/dev/null 2>&1; then
  exec ./build/valtoris "$@"
fi
echo "play: no display found; playing one level headless with the autopilot"
exec ./build/valtoris --headless --autoplay --seed 1 "$@"
