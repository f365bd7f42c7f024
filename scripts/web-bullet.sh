#!/usr/bin/env bash
# Builds Bullet's LinearMath, BulletCollision and BulletDynamics for the browser with em++, from
# Debian's own source package (the version the desktop build links), into DIR/{include,lib}.
# A finished build is kept: run again, it does nothing.
set -euo pipefail
out="$1"
if [ -f "$out/lib/libBulletDynamics.a" ] && [ -f "$out/.complete" ]; then exit 0; fi
mkdir -p "$out"
# The same unpacked source as the desktop build's.
bullet=$(bash "$(dirname "$0")/bullet-source.sh" "$(cd "$(dirname "$0")/.." && pwd)/build-deps/bullet-source")
obj="$out/obj"
mkdir -p "$obj" "$out/lib" "$out/include"
flags=(-O2 -std=c++17 -w -DBT_NO_PROFILE=1 -I"$bullet/src")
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
touch "$out/.complete"
