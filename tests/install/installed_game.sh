#!/usr/bin/env bash
# The installed game runs on its own: `cmake --install` puts the program and its assets under a
# prefix, and the program, started from an unrelated folder (and again after the whole prefix
# has moved), plays a level from the installed assets - not from the source tree, which a
# broken installed level file proves.
# usage: installed_game.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset VALTORIS_ASSETS

fail() { echo "installed game: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
[ -x "$tmp/prefix/bin/valtoris" ] || fail "no bin/valtoris under the prefix"
for f in settings.json levels/Level1.json fonts/fonts.list privacy/privacy-policy.html; do
  [ -f "$tmp/prefix/share/valtoris/assets/$f" ] || fail "share/valtoris/assets/$f was not installed"
done

play() {  # prefix report
  mkdir -p "$tmp/elsewhere"
  (cd "$tmp/elsewhere" && "$1/bin/valtoris" --headless --autoplay=1 --seed 1 --data-dir "$tmp/data-$RANDOM" \
     --report "$2" 2>"$2.err")
}

play "$tmp/prefix" "$tmp/installed.json" || fail "the installed game failed: $(cat "$tmp/installed.json.err")"
grep -q '"number": 1' "$tmp/installed.json" || fail "the installed game did not play level 1"
grep -q 'Level refused' "$tmp/installed.json.err" && fail "the installed game refused a level"

mv "$tmp/prefix" "$tmp/moved"
play "$tmp/moved" "$tmp/moved.json" || fail "the moved installation failed: $(cat "$tmp/moved.json.err")"
grep -q '"number": 1' "$tmp/moved.json" || fail "the moved installation did not play level 1"

# The installed level, broken, is the one the installed game reads.
echo '{' >"$tmp/moved/share/valtoris/assets/levels/Level1.json"
play "$tmp/moved" "$tmp/broken.json" || true
grep -q 'Level refused: Level1.json' "$tmp/broken.json.err" ||
  fail "the installed game did not read its own installed levels"
echo "installed game: ok"
