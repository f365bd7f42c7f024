#!/usr/bin/env bash
# Unpacks Debian's source package of Bullet (the version the system's libbullet is built from)
# into DIR once, and prints the path of its tree. The browser build compiles it with em++; the
# desktop build compiles it into the game, optimised and without Bullet's built-in profiler,
# where the shared library calls a profiler clock a dozen times a step. Run again, it fetches
# nothing. Exits 1 (printing nothing) when the source cannot be had, e.g. with no network.
#
# The tree gets one patch of ours, scripts/bullet-maths.patch: built with BT_VALTORIS_MATHS,
# Bullet's btSin, btPow and the rest call the game's own maths functions (engine/math/Maths.h),
# so that the desktop and the browser builds compute the same. A tree unpacked before the
# patch existed is patched on the next run.
set -euo pipefail
root="${1:?usage: bullet-source.sh DIR}"
patch_file="$(cd "$(dirname "$0")" && pwd)/bullet-maths.patch"
tree() { ls -d "$root"/bullet-*/ 2>/dev/null | head -1; }
patched() {  # patched <tree>: applies our patch once
  local t="${1%/}"
  [ -f "$t/.valtoris-maths" ] && return 0
  patch -p1 -N -s -d "$t" <"$patch_file" >&2 || { echo "bullet-source: $patch_file does not apply to $t" >&2; return 1; }
  touch "$t/.valtoris-maths"
}
if [ -f "$root/.complete" ] && [ -n "$(tree)" ]; then
  t="$(tree)"
  patched "$t" || exit 1
  echo "${t%/}"
  exit 0
fi
mkdir -p "$root"
{
  # apt-get source needs a deb-src entry: the same archives and suites as the machine's deb one.
  if ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > /etc/apt/sources.list.d/valtoris-src.sources
    elif [ -f /etc/apt/sources.list ]; then
      grep "^deb " /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/valtoris-src.list
    fi
    apt-get update -qq
  fi
  rm -rf "${root:?}"/bullet*
  (cd "$root" && apt-get source -qq --download-only bullet && dpkg-source -x --no-check ./bullet_*.dsc)
} >"$root/fetch.log" 2>&1 || { echo "bullet-source: could not fetch Debian's Bullet source; see $root/fetch.log" >&2; exit 1; }
t="$(tree)"
[ -n "$t" ] && [ -f "$t/src/btBulletDynamicsCommon.h" ] || { echo "bullet-source: no Bullet tree in $root" >&2; exit 1; }
patched "$t" || exit 1
touch "$root/.complete"
echo "${t%/}"
