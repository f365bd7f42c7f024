#!/usr/bin/env bash
# Runs the browser test (or, with --bench, the browser's budgets) against a fresh web build.
# Installs what it needs quietly: Debian's chromium, and playwright-core from the npm registry
# into build-web/test-node (it downloads no browser). Serves build-web/ on a free local port.
#   tests/web/run.sh            the browser test; its screenshot goes to build-web/test/
#   tests/web/run.sh --bench [NATIVE_BUILD]
#                               the budget figures, as JSON in build-web/test/budgets.json (the
#                               native game to compare with is NATIVE_BUILD/valtoris, default build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
mode=test
native="$root/build"
if [ "${1:-}" = "--bench" ]; then
  mode=bench
  [ -n "${2:-}" ] && native=$(cd "$2" && pwd)
fi

if ! command -v chromium >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi
mkdir -p build-web/test
./web.sh --build-only >build-web/test/build.log 2>&1 || { tail -40 build-web/test/build.log >&2; exit 1; }
node_dir="$root/build-web/test-node"
mkdir -p "$node_dir"
if ! cmp -s tests/web/package.json "$node_dir/package.json" || [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  cp tests/web/package.json "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --silent >/dev/null)
fi
export VALTORIS_PLAYWRIGHT="$node_dir/node_modules/playwright-core"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
node web/serve.mjs build-web "$port" 127.0.0.1 >build-web/test/server.log 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/index.html" >/dev/null 2>&1 && break
  sleep 0.1
done
if [ $mode = test ]; then
  # The native game of the same tree, to compare the browser's report with.
  [ -x "$native/valtoris" ] && export VALTORIS_NATIVE="$native/valtoris"
  node tests/web/browser_test.mjs "http://127.0.0.1:$port/" build-web/test/phone.png
else
  node bench/bench_web.mjs "http://127.0.0.1:$port/" "$native" build-web/test/budgets.json
fi
