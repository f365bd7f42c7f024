#!/usr/bin/env bash
# Installs every Debian package Valtoris needs to build, test and play. Safe to run again:
# packages already present are left alone, and nothing is fetched when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev nlohmann-json3-dev libstb-dev
  libsdl2-dev libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth
  fonts-dejavu-core fonts-dejavu-extra fonts-freefont-ttf fonts-liberation2 fonts-comfortaa fonts-urw-base35
  fonts-league-spartan fonts-bebas-neue fonts-quicksand fonts-eurofurence
  clang libclang-rt-dev clang-format
  strace
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# The package manager's progress (hundreds of lines on a fresh machine) goes to a log, shown
# only when a step fails.
log="${TMPDIR:-/tmp}/valtoris-setup.log"
: >"$log"
step() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: failed: $*; the log is $log" >&2
    exit 1
  fi
}
echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
step $SUDO apt-get update -qq
step $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: installed (the log is $log)"
