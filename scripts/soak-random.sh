#!/usr/bin/env bash
# A long soak from a fresh random seed, to find what the fixed seed of ./test.sh never plays.
# It prints the seed first: `scripts/soak.sh LEVELS SEED` repeats a failing run exactly.
#
#   scripts/soak-random.sh [levels, default 500]
set -euo pipefail
cd "$(dirname "$0")/.."
seed="$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')"
echo "soak-random: seed $seed (repeat with: scripts/soak.sh ${1:-500} $seed)"
exec bash scripts/soak.sh "${1:-500}" "$seed"
