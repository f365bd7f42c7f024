#!/usr/bin/env bash
# The walls between the modules hold: in a scratch copy of the source tree, an include planted in
# a real source file that reaches up a layer (the engine including the game, the game including
# app), or down past what a module uses (engine/math including engine/core), or round the walls
# by a path from the file's own folder, stops the build; the same file unplanted, and a game file
# including a sibling subsystem and the engine, build. Only single object files are built, so the
# whole test is one configure and a few small compiles.
# usage: upward_include.sh CMAKE SOURCE_DIR CXX_COMPILER [BULLET_SOURCE]
set -euo pipefail
cmake=$1
src=$2
cxx=$3
bullet=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "include walls: $*" >&2; exit 1; }

# The copy: folders of links to the real files (cheap); a file that gets planted is made a real
# copy first, so nothing is ever written through a link into the real tree.
mkdir -p "$tmp/src"
cp "$src/CMakeLists.txt" "$tmp/src/"
for d in engine services game content app web scripts tests; do cp -rs "$src/$d" "$tmp/src/$d"; done

first() { find "$src/$1" -maxdepth 1 -name "$2" | LC_ALL=C sort | head -1 | sed "s#^$src/##"; }
engine_cpp=$(first engine/math '*.cpp')
game_cpp=$(first game/ui_kit '*.cpp')
game_header=$(first game/shell '*.h')
app_header=$(first app '*.h')
core_header=$(first engine/core '*.h')
content_header=$(first content '*.h')
for f in "$engine_cpp" "$game_cpp" "$game_header" "$app_header" "$core_header" "$content_header"; do
  [ -n "$f" ] && [ -f "$src/$f" ] || fail "the tree lacks a file this test plants or includes"
done
for f in "$engine_cpp" "$game_cpp"; do
  rm "$tmp/src/$f"
  cp "$src/$f" "$tmp/src/$f"
done

args=(-S "$tmp/src" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVALTORIS_DESKTOP=OFF
      -DCMAKE_CXX_COMPILER="$cxx")
[ -n "$bullet" ] && args+=(-DVALTORIS_BULLET_SOURCE="$bullet")
"$cmake" "${args[@]}" >"$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log"; fail "the copy does not configure"; }

# object <target> <file>: the object file Ninja builds for a source of a library.
object() { echo "CMakeFiles/$1.dir/$2.o"; }
# plant <file> <include>: the real file with one include put in front; "" restores it.
plant() {
  rm "$tmp/src/$1"
  { [ -z "$2" ] || echo "#include \"$2\""; cat "$src/$1"; } >"$tmp/src/$1"
}
# builds <target> <file>: compiling the file must succeed.
builds() {
  "$cmake" --build "$tmp/build" --target "$(object "$1" "$2")" >"$tmp/build.log" 2>&1 ||
    { cat "$tmp/build.log"; fail "$2 does not build in $1"; }
}
# refused <target> <file> <include> [<why>]: compiling the file with the include planted must
# fail, and for that reason: the header not found (gcc and clang word it differently), or <why>.
# So a typo or a broken copy cannot pass for a wall.
refused() {
  plant "$2" "$3"
  if "$cmake" --build "$tmp/build" --target "$(object "$1" "$2")" >"$tmp/build.log" 2>&1; then
    fail "$2 built with #include \"$3\" planted"
  fi
  local why=${4:-}
  if [ -z "$why" ]; then
    grep -qE "$3'?: No such file|'$3' file not found" "$tmp/build.log" && why=found
  else
    grep -qF "$why" "$tmp/build.log" || why=
  fi
  [ -n "$why" ] || { cat "$tmp/build.log"; fail "$2 with \"$3\" failed, but not because of it"; }
  plant "$2" ""
}

builds engine_math "$engine_cpp"
refused engine_math "$engine_cpp" "$game_header"
refused engine_math "$engine_cpp" "$app_header"
refused engine_math "$engine_cpp" "$core_header"
refused engine_math "$engine_cpp" "../../$game_header" "$engine_cpp: #include \"../../$game_header\""
builds engine_math "$engine_cpp"

plant "$game_cpp" "$game_header"
builds game_ui_kit "$game_cpp"
plant "$game_cpp" "$core_header"
builds game_ui_kit "$game_cpp"
refused game_ui_kit "$game_cpp" "$app_header"
refused game_ui_kit "$game_cpp" "$content_header"
