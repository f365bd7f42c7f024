#!/usr/bin/env bash
# Builds Valtoris for phones' browsers (WebAssembly + WebGL 2) into build-web/ and serves it.
#   ./web.sh                 install what is missing, build, serve on http://127.0.0.1:8080/
#   ./web.sh --build-only    build, do not serve
#   VALTORIS_WEB_PORT=N      another port; VALTORIS_WEB_BIND=0.0.0.0 to let a phone on the same
#                            network reach it (the page has no secrets, but nothing else is
#                            served from this machine that way either: opt in)
# build-web/ then holds index.html, valtoris.<hash>.js, .wasm and .data (levels, themes, settings, the
# kit's fonts cut to the glyphs the game draws, privacy page), the web app manifest, its icons and
# the service worker for offline play, each with a brotli (.br) and a gzip (.gz) copy that
# web/serve.mjs sends to browsers that accept them.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
out="$root/build-web"
serve=1
for a in "$@"; do
  case "$a" in
    --build-only) serve=0 ;;
    *) echo "web.sh: unknown option $a" >&2; exit 2 ;;
  esac
done

# 1. What the build needs: the desktop's packages (fonts, headers, the icon tool's build), then
#    Emscripten, the tools that unpack Debian's source of Bullet, fonttools (the fonts' subsets)
#    and brotli (the compressed copies).
bash scripts/setup.sh >/dev/null
need=()
for p in emscripten dpkg-dev fonttools brotli nodejs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "web.sh: installing ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
export NODE_PATH=/usr/share/nodejs
mkdir -p "$out"

# 2. Bullet for the browser, built once and kept in build-web/bullet.
bash scripts/web-bullet.sh "$out/bullet"

# 3. Header-only libraries, copied so the browser build sees them and nothing else of /usr/include.
mkdir -p "$out/include"
rm -rf "$out/include/nlohmann" "$out/include/stb"
cp -r /usr/include/nlohmann "$out/include/nlohmann"
cp -r /usr/include/stb "$out/include/stb"

# 4. The icons, drawn by the game's icon art with a small native tool.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target web_icons -j 8 >/dev/null
mkdir -p "$out/icons"
./build/web_icons "$out/icons"

# 5. The game. The packed data file holds the assets at /assets and the kit's fonts at the paths
#    fonts.list names, each cut to the glyphs the game can draw. No system font ships: the kit's
#    plain sans draws the texts without a face of their own (the subset step checks it holds
#    every character they use).
package=("$root/assets/levels@/assets/levels" "$root/assets/themes@/assets/themes" "$root/assets/settings.json@/assets/settings.json"
         "$root/assets/fonts/fonts.list@/assets/fonts/fonts.list" "$root/assets/privacy@/assets/privacy")
rm -rf "$out/fonts"
fonts=$(/usr/bin/python3 web/subset-fonts.py "$root" "$out/fonts") || { echo "web.sh: the fonts cannot be cut" >&2; exit 1; }
while read -r subset path; do
  package+=("$subset@$path")
done <<< "$fonts"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
package_list=$(IFS=';'; echo "${package[*]}")
emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DVALTORIS_WEB_BULLET="$out/bullet" -DVALTORIS_WEB_INCLUDE="$out/include" \
  -DVALTORIS_WEB_PACKAGE="$package_list" >/dev/null
cmake --build "$out/cmake" -j 8
# The game's three files carry the hash of their contents in their names, so a browser may keep
# them for good: a new build has new names.
rm -f "$out"/valtoris.*
build=$(cat "$out/cmake/valtoris.js" "$out/cmake/valtoris.wasm" "$out/cmake/valtoris.data" | sha256sum | cut -c1-16)
for f in js wasm data; do cp "$out/cmake/valtoris.$f" "$out/valtoris.$build.$f"; done

# 6. The page, the manifest, the privacy page as its own page, and the service worker, whose
#    cache is named after this build's files.
sed "s/@BUILD@/$build/" web/index.html > "$out/index.html"
cp web/manifest.webmanifest "$out/"
mkdir -p "$out/privacy"
cp assets/privacy/privacy-policy.html "$out/privacy/"
version=$(cat "$out/valtoris.$build."* "$out/index.html" web/manifest.webmanifest \
          "$out/privacy/privacy-policy.html" "$out/icons/"*.png | sha256sum | cut -c1-16)
sed -e "s/@VERSION@/$version/" -e "s/@BUILD@/$build/" web/sw.js > "$out/sw.js"

# 7. A brotli and a gzip copy of every file the page loads.
find "$out" -maxdepth 2 \( -name '*.br' -o -name '*.gz' \) -delete
bundle=("$out"/index.html "$out"/sw.js "$out"/manifest.webmanifest "$out"/valtoris.$build.* "$out"/privacy/*.html "$out"/icons/*)
for f in "${bundle[@]}"; do
  brotli -q 11 -f -k -o "$f.br" "$f"
  gzip -9 -n -k -f "$f"
done
echo "web.sh: built build-web/ ($version)"

if [ "$serve" = 1 ]; then
  port="${VALTORIS_WEB_PORT:-8080}"
  bind="${VALTORIS_WEB_BIND:-127.0.0.1}"
  echo "web.sh: serving on http://$bind:$port/ (Ctrl-C stops)"
  exec node web/serve.mjs "$out" "$port" "$bind"
fi
