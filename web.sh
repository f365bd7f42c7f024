#!/usr/bin/env bash
# Builds Valtoris for phones' browsers (WebAssembly + WebGL 2) into build-web/ and serves it.
#   ./web.sh                 install what is missing, build, serve on http://127.0.0.1:8080/
#   ./web.sh --build-only    build, do not serve
#   VALTORIS_WEB_PORT=N      another port; VALTORIS_WEB_BIND=0.0.0.0 to let a phone on the same
#                            network reach it (the page has no secrets, but nothing else is
#                            served from this machine that way either: opt in)
# build-web/ then holds index.html, valtoris.js, valtoris.wasm, valtoris.data (levels, settings,
# fonts, privacy page), the web app manifest, its icons and the service worker for offline play.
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
#    Emscripten and the tools that unpack Debian's source of Bullet.
bash scripts/setup.sh >/dev/null
need=()
for p in emscripten dpkg-dev; do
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

# 5. The game. The packed data file holds the assets at /assets and the fonts at the paths
#    fonts.list names.
package=("$root/assets/levels@/assets/levels" "$root/assets/settings.json@/assets/settings.json"
         "$root/assets/fonts/fonts.list@/assets/fonts/fonts.list" "$root/assets/privacy@/assets/privacy")
while read -r name path _; do
  case "$name" in ''|'#'*) continue ;; esac
  case "$path" in /*) ;; *) path="$root/assets/fonts/$path" ;; esac
  [ -f "$path" ] || { echo "web.sh: font $name not found at $path" >&2; exit 1; }
  package+=("$path@$path")
done < assets/fonts/fonts.list
# Fonts the game's code names by path (the track's labels) come along too, and the engine's
# fallback face (the first of engine/ui/Font.cpp's list), which dialogs use.
fallback=$(grep -hoE '"/usr/share/fonts/[^"]+\.(ttf|otf)"' engine/ui/Font.cpp | head -1 | tr -d '"')
for path in $fallback $(grep -rhoE '"/usr/share/fonts/[^"]+\.(ttf|otf)"' content game | tr -d '"' | sort -u); do
  [ -f "$path" ] && package+=("$path@$path")
done
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
package_list=$(IFS=';'; echo "${package[*]}")
emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DVALTORIS_WEB_BULLET="$out/bullet" -DVALTORIS_WEB_INCLUDE="$out/include" \
  -DVALTORIS_WEB_PACKAGE="$package_list" >/dev/null
cmake --build "$out/cmake" -j 8
for f in valtoris.js valtoris.wasm valtoris.data; do cp "$out/cmake/$f" "$out/$f"; done

# 6. The page, the manifest, the privacy page as its own page, and the service worker, whose
#    cache is named after this build's files.
cp web/index.html web/manifest.webmanifest "$out/"
mkdir -p "$out/privacy"
cp assets/privacy/privacy-policy.html "$out/privacy/"
version=$(cat "$out/valtoris.js" "$out/valtoris.wasm" "$out/valtoris.data" web/index.html web/manifest.webmanifest \
          "$out/privacy/privacy-policy.html" "$out/icons/"*.png | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" web/sw.js > "$out/sw.js"
echo "web.sh: built build-web/ ($version)"

if [ "$serve" = 1 ]; then
  port="${VALTORIS_WEB_PORT:-8080}"
  bind="${VALTORIS_WEB_BIND:-127.0.0.1}"
  echo "web.sh: serving on http://$bind:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind "$bind" --directory "$out"
fi
