#!/usr/bin/env bash
# Builds Bullet's LinearMath, BulletCollision and BulletDynamics for the browser with em++, from
# Debian's own source package (the version the desktop build links), into DIR/{include,lib}.
# A finished build is kept: run again, it does nothing.
set -euo pipefail
out="$1"
here="$(cd "$(dirname "$0")/.." && pwd)"
# The same unpacked (and patched) source as the desktop build's, with the game's own maths
# functions and no contracted floating-point operations, as the desktop build compiles it.
bullet=$(bash "$(dirname "$0")/bullet-source.sh" "$here/build-deps/bullet-source")
flags=(-O2 -std=c++17 -w -ffp-contract=off -DBT_NO_PROFILE=1 -DBT_VALTORIS_MATHS=1 -I"$bullet/src" -I"$here")
# A build with other flags or another maths header is made again.
stamp="$(printf '%s\n' "${flags[@]}" | sed "s|$here|.|g"; cat "$here/engine/math/Maths.h")"
stamp=$(printf '%s' "$stamp" | md5sum | cut -c1-12)
if [ -f "$out/lib/libBulletDynamics.a" ] && [ "$(cat "$out/.complete" 2>/dev/null)" = "$stamp" ]; then exit 0; fi
mkdir -p "$out"
obj="$out/obj"
rm -rf "$obj"
mkdir -p "$obj" "$out/lib" "$out/include"
for lib in LinearMath BulletCollision BulletDynamics; do
  find "$bullet/src/$lib" -name '*.cpp' | sort > "$obj/$lib.list"
  mkdir -p "$obj/$lib"
  # Each source to an object of its own, eight at a time (the machine is shared).
  xargs -a "$obj/$lib.list" -P 8 -I{} sh -c 'f="{}"; o="'"$obj/$lib"'/$(echo "$f" | md5sum | cut -c1-12).o"; [ -f "$o" ] || em++ '"${flags[*]}"' -c "$f" -o "$o"'
  rm -f "$out/lib/lib$lib.a"
  emar rcs "$out/lib/lib$lib.a" "$obj/$lib"/*.o
done
# The headers, laid out as the desktop's /usr/include/bullet.
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$out/include/" \;)
echo "$stamp" >"$out/.complete"
