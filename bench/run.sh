#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, in build-bench unless BUILD says otherwise), runs them
# pinned to one core and prints one table of the figures we track, with the targets beside them.
# Each benchmark's full JSON output stays in <build>/bench-results/.
#
#   bench/run.sh            everything (the renderer needs Xvfb, which bench_render starts)
#   bench/run.sh --no-render  skip the renderer's frame times
#   bench/run.sh --no-web     skip the web bundle's budgets (headless chromium)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build-bench}"
render=1
web=1
for a in "$@"; do
  case "$a" in
    --no-render) render=0 ;;
    --no-web) web=0 ;;
  esac
done

# Bullet built into the game, as test.sh and play.sh build it.
bullet_source=$(bash scripts/bullet-source.sh "$PWD/build-deps/bullet-source" || true)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALTORIS_BULLET_SOURCE="$bullet_source" >/dev/null
targets=(valtoris bench_game bench_physics bench_frame_loop bench_finale bench_levels)
if [ $render = 1 ]; then targets+=(bench_render); fi
ninja -C "$build" -j "${BENCH_JOBS:-4}" "${targets[@]}" >/dev/null

out="$build/bench-results"
mkdir -p "$out"
# One core: the game is single-threaded, and the target is per core. The last core is the one
# least likely to be busy with the build.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}"); fi

run() {  # run <binary> [filter]
  local bin="$1" filter="${2:-.}"
  if ! "${pin[@]}" "./$build/$bin" --benchmark_filter="$filter" --benchmark_format=json \
      --benchmark_out="$out/$bin.json" --benchmark_out_format=json >"$out/$bin.log" 2>&1; then
    echo "bench: $bin failed; see $out/$bin.log" >&2
  fi
}
run bench_game
run bench_physics
run bench_frame_loop
run bench_finale
run bench_levels
# The software renderer draws on every core, so bench_render runs unpinned.
if [ $render = 1 ]; then pin=(); run bench_render 'BM_Render(Run|Finale|WholeGame)'; fi
# The web bundle in headless chromium at the phone viewport (unpinned: the browser uses every core).
if [ $web = 1 ]; then
  if bash tests/web/run.sh --bench "$build" >"$out/web.log" 2>&1; then cp build-web/test/budgets.json "$out/web.json"
  else echo "bench: the web budgets failed; see $out/web.log" >&2; fi
  lighthouse_web || echo "bench: Lighthouse failed; see $out/lighthouse.log" >&2
fi
# Lighthouse 12.2.3 (its mobile defaults: a phone's screen, slow 4G, 4x slower CPU) against the
# built web bundle as web/serve.mjs serves it, on a fresh profile: its category scores and the
# first visit's transfer. A figure, not a test; the JSON report stays in $out/lighthouse.json.
lighthouse_web() {
  local dir="build-web/lighthouse-node" port server rc=0
  [ -f build-web/index.html ] || return 1
  mkdir -p "$dir"
  if [ ! -x "$dir/node_modules/.bin/lighthouse" ]; then
    echo '{"name": "valtoris-lighthouse", "private": true, "dependencies": {"lighthouse": "12.2.3"}}' >"$dir/package.json"
    (cd "$dir" && npm install --no-audit --no-fund --silent) >"$out/lighthouse-install.log" 2>&1 || return 1
  fi
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
  node web/serve.mjs build-web "$port" 127.0.0.1 >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/" >/dev/null 2>&1 && break; sleep 0.1; done
  CHROME_PATH=/usr/bin/chromium "$dir/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" --quiet \
    --output=json --output-path="$out/lighthouse.json" \
    --chrome-flags="--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader" \
    >"$out/lighthouse.log" 2>&1 || rc=1
  kill "$server" 2>/dev/null || true
  return $rc
}
lighthouse_value() {  # lighthouse_value <category id | audit id>: a score, or an audit's figure
  python3 - "$out/lighthouse.json" "$1" <<'PY' 2>/dev/null || echo "n/a"
import json, sys
r = json.load(open(sys.argv[1]))
key = sys.argv[2]
if key in r["categories"]:
    print("%.2f" % r["categories"][key]["score"])
elif key == "failing":
    # The audits a category scores that did not pass, by category.
    out = []
    for cid in ("accessibility", "best-practices"):
        ids = [a["id"] for a in r["categories"][cid]["auditRefs"] if a["weight"] > 0]
        bad = [i for i in ids if r["audits"][i]["score"] is not None and r["audits"][i]["score"] < 1]
        out.append(cid + ": " + (", ".join(bad) or "none"))
    print("; ".join(out))
elif key == "total-byte-weight":
    print("%.3f" % (r["audits"][key]["numericValue"] / 1048576))
else:
    print("%.1f" % (r["audits"][key]["numericValue"] / 1000))
PY
}
web_value() {  # web_value <key>
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], "n/a"))' "$out/web.json" "$1" 2>/dev/null || echo "n/a"
}

# The value of a counter of the first benchmark whose name starts with the given prefix, from
# Google Benchmark's JSON (one key per line); "n/a" when absent.
value() {  # value <binary> <name prefix> <key>
  local f="$out/$1.json"
  [ -f "$f" ] || { echo "n/a"; return; }
  awk -v want="$2" -v key="\"$3\":" '
    $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name); inside = (index(name, want) == 1) }
    inside && $1 == key { v = $2; gsub(/,/, "", v); printf "%.4g\n", v; found = 1; exit }
    END { if (!found) print "n/a" }' "$f"
}

# The window: process start to the end of its first frame (the game quits after it, so this
# is an upper bound), for a new player and a returning one, and the game's own memory above the
# GL floor: its peak resident memory minus glxgears' at the same size on the same server.
window_ms=(n/a n/a); above_floor="n/a"; game_rss="n/a"; floor_rss="n/a"
if [ $render = 1 ] && command -v Xvfb >/dev/null; then
  command -v glxgears >/dev/null || apt-get install -y mesa-utils >/dev/null 2>&1 || true
  disp=":$((90 + RANDOM % 100))"
  Xvfb "$disp" -screen 0 800x1400x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  first_frame() {  # first_frame <data dir>: milliseconds from exec to exit after one frame
    local t0 t1
    t0=$(date +%s%N)
    DISPLAY="$disp" "./$build/valtoris" --frames 1 --size 720x1280 --data-dir "$1" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
  }
  median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
  fresh=(); returning=()
  for i in 1 2 3 4 5; do
    d=$(mktemp -d)
    fresh+=("$(first_frame "$d")")
    returning+=("$(first_frame "$d")")
    rm -rf "$d"
  done
  window_ms=("$(printf '%s\n' "${fresh[@]}" | median)" "$(printf '%s\n' "${returning[@]}" | median)")
  d=$(mktemp -d)
  game_rss=$(DISPLAY="$disp" /usr/bin/time -f %M "./$build/valtoris" --frames 300 --size 720x1280 --data-dir "$d" 2>&1 >/dev/null | tail -1)
  rm -rf "$d"
  if command -v glxgears >/dev/null; then
    DISPLAY="$disp" glxgears -geometry 720x1280 >/dev/null 2>&1 &
    gears=$!
    sleep 3
    floor_rss=$(awk '/VmHWM/ {print $2}' /proc/$gears/status 2>/dev/null || echo n/a)
    kill $gears 2>/dev/null || true
  fi
  kill $xvfb_pid 2>/dev/null || true
  if [[ "$game_rss" =~ ^[0-9]+$ && "$floor_rss" =~ ^[0-9]+$ ]]; then
    above_floor=$(awk -v g="$game_rss" -v f="$floor_rss" 'BEGIN {printf "%.1f", (g - f) / 1024}')
  fi
fi

# The game binary headless, all levels, one core: game seconds per wall second, seeds 1-3.
binary_speed() {
  local best=0 s d r
  for s in 1 2 3; do
    d=$(mktemp -d)
    "${pin_game[@]}" "./$build/valtoris" --headless --autoplay=12 --seed $s --data-dir "$d/data" --report "$d/r.json" >/dev/null 2>&1 || true
    r=$(awk -F': ' '/"sim_seconds"/ {gsub(/,/, "", $2); sim = $2} /"wall_seconds"/ {gsub(/,/, "", $2); wall = $2} END {if (wall > 0) printf "%.0f", sim / wall}' "$d/r.json" 2>/dev/null)
    rm -rf "$d"
    echo "${r:-0}"
  done | sort -n | awk '{v[NR] = $1} END {print v[2]}'
}
pin_game=()
if command -v taskset >/dev/null; then pin_game=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}"); fi
speed=$(binary_speed)
sweep1=$(value bench_levels LevelSweep/1/ frame_median_us)
sweep4=$(value bench_levels LevelSweep/4/ frame_median_us)
sweep16=$(value bench_levels LevelSweep/16/ frame_median_us)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a"}'; }

# The level generator, checks included, on every core: 24 levels from seed 7. Prints the wall
# seconds in all, the seconds per accepted level and the levels accepted of the candidates tried.
generation_speed() {
  local d t0 t1
  d=$(mktemp -d)
  t0=$(date +%s.%N)
  "./$build/valtoris" --generate-levels 24 --out "$d" --seed 7 >/dev/null 2>&1 || true
  t1=$(date +%s.%N)
  python3 -c 'import json,sys
r = json.load(open(sys.argv[1])); s = float(sys.argv[3]) - float(sys.argv[2]); n = r["accepted"]
print("%.1f %s %d/%d" % (s, "%.2f" % (s / n) if n else "n/a", n, r["candidates"]))' "$d/generate-report.json" "$t0" "$t1" 2>/dev/null || echo "n/a n/a n/a"
  rm -rf "$d"
}
read -r gen_seconds gen_per_level gen_accepted <<<"$(generation_speed)"

# What one frame of each phase of level 1 asks of the GPU at most (the whole game played by the
# autopilot under the renderer's benchmark): draw calls (of them, the scene's meshes and the
# shadow map's casters), triangles and the bytes of the textures the context holds. The budget
# is what a mid-range phone's GPU draws at 60 fps.
frame_budget_rows() {
  local phase d
  budget_value() {  # whole counters in full (the table's value() keeps four digits)
    python3 -c 'import json,sys
b = [x for x in json.load(open(sys.argv[1]))["benchmarks"] if x["name"].startswith(sys.argv[2])]
v = b[0].get(sys.argv[3]) if b else None
print("n/a" if v is None else ("%d" % v if float(v).is_integer() else "%.1f" % v))' "$out/$1.json" "$2" "$3" 2>/dev/null || echo "n/a"
  }
  for phase in start run finale end; do
    d=$(budget_value bench_render BM_RenderWholeGame/-1 "${phase}_draws_max")
    row "frame budget, $phase: draws (meshes / shadow casters)" "$d ($(budget_value bench_render BM_RenderWholeGame/-1 "${phase}_draws_max_meshes") / $(budget_value bench_render BM_RenderWholeGame/-1 "${phase}_draws_max_shadow"))" "<= 150" "$(ratio "$d" 150)"
    d=$(budget_value bench_render BM_RenderWholeGame/-1 "${phase}_triangles_max")
    row "frame budget, $phase: triangles / texture memory (MB)" "$d / $(budget_value bench_render BM_RenderWholeGame/-1 "${phase}_texture_mb_max")" "<= 150000" "$(ratio "$d" 150000)"
  done
}

printf '\n%-62s %-16s %-12s %s\n' "figure (headless unless noted)" "measured" "reference" "ratio"
printf '%-62s %-16s %-12s %s\n' "--------------------------------------------------------------" "----------------" "------------" "-----"
# row <figure> <measured> [reference] [ratio]
row() { printf '%-62s %-16s %-12s %s\n' "$1" "$2" "${3:-}" "${4:-}"; }
row "simulation speed, game binary, 12 levels, 1 core (sim s/wall s)" "$speed" ">= 800" "$(ratio "$speed" 800)"
row "simulation speed, all levels in-process (sim s / wall s)" "$(value bench_game WholeRun sim_per_wall)" ">= 800" "$(ratio "$(value bench_game WholeRun sim_per_wall)" 800)"
row "  floor set by Bullet's own steps in that run (sim s / wall s)" "$(value bench_game WholeRun bullet_floor_sim_per_wall)"
row "  the run against that floor" "$(value bench_game WholeRun of_bullet_floor)" ">= 0.85" "$(ratio "$(value bench_game WholeRun of_bullet_floor)" 0.85)"
row "frame in play, median / p99 (us)" "$(value bench_game WholeRun frame_median_us) / $(value bench_game WholeRun frame_p99_us)"
row "  gameplay logic per frame, median / p99 (us)" "$(value bench_game WholeRun logic_median_us) / $(value bench_game WholeRun logic_p99_us)"
row "  physics per frame, median / p99 (us)" "$(value bench_game WholeRun physics_median_us) / $(value bench_game WholeRun physics_p99_us)"
row "  physics per fixed step, mean (us)" "$(value bench_game WholeRun physics_step_mean_us)"
row "level 1 laid 1x / 4x / 16x end to end, frame median (us)" "$sweep1 / $sweep4 / $sweep16"
row "  16x level per frame against 1x" "$(ratio "$sweep16" "$sweep1")" "<= 1.3" "$(ratio "$(ratio "$sweep16" "$sweep1")" 1.3)"
row "  of which physics, 1x / 16x (us)" "$(value bench_levels LevelSweep/1/ physics_median_us) / $(value bench_levels LevelSweep/16/ physics_median_us)"
row "physics step, finale worst case moving / settled (us)" "$(value bench_physics Moving ours_median_us) / $(value bench_physics Settled ours_median_us)"
for phase in Moving Settled; do
  r=$(ratio "$(value bench_physics $phase ours_median_us)" "$(value bench_physics $phase plain_median_us)")
  row "  physics layer / plain Bullet, finale ${phase,,}" "$r" "<= 1.2" "$(ratio "$r" 1.2)"
done
row "finales played by the autopilot (5 seeds x 12 levels)" "$(value bench_finale Finales finales)"
row "  walls smashed: first / middle / last" "$(value bench_finale Finales wall1_hit) / $(value bench_finale Finales wall2_hit) / $(value bench_finale Finales wall3_hit)"
row "  walls reached: first / middle / last" "$(value bench_finale Finales wall1_reached) / $(value bench_finale Finales wall2_reached) / $(value bench_finale Finales wall3_reached)" "= smashed"
row "  platform contacts / bounces / final landings" "$(value bench_finale Finales platform_contacts) / $(value bench_finale Finales bounces) / $(value bench_finale Finales final_landings)"
row "level generation, 24 levels with their checks, all cores (s)" "$gen_seconds" "<= 180" "$(ratio "$gen_seconds" 180)"
row "  per accepted level (s); accepted / candidates" "$gen_per_level; $gen_accepted"
row "bare frame loop, empty / 10000 updates (us)" "$(value bench_frame_loop FrameLoop/0 real_time) / $(value bench_frame_loop FrameLoop/10000 real_time)"
row "start-up to first interactive frame, first / returning (ms)" "$(value bench_game StartUp/0 startup_median_ms) / $(value bench_game StartUp/1 startup_median_ms)"
row "peak memory, whole run of the game binary (MB)" "$(value bench_game PeakMemory peak_rss_mb)" "< 64" "$(ratio "$(value bench_game PeakMemory peak_rss_mb)" 64)"
row "peak memory, a level at every limit at once (MB)" "$(value bench_game LimitLevelMemory peak_rss_mb)" "< 256" "$(ratio "$(value bench_game LimitLevelMemory peak_rss_mb)" 256)"
if [ $render = 1 ]; then
  row "window, exec to end of first frame, new / returning (ms)" "${window_ms[0]} / ${window_ms[1]}" "<= 250" "$(ratio "${window_ms[1]}" 250)"
  row "window memory above the GL floor (MiB; game / glxgears KB)" "$above_floor ($game_rss / $floor_rss)" "<= 20" "$(ratio "$above_floor" 20)"
  row "render 720x1280 llvmpipe, run scene median / p99 (ms)" "$(value bench_render BM_RenderRun/0 median_ms) / $(value bench_render BM_RenderRun/0 p99_ms)"
  row "render 720x1280 llvmpipe, finale scene median / p99 (ms)" "$(value bench_render BM_RenderFinale/0 median_ms) / $(value bench_render BM_RenderFinale/0 p99_ms)"
  row "render whole game (all cores), run p99 (ms)" "$(value bench_render BM_RenderWholeGame/-1 run_p99_ms)" "<= 16.7" "$(ratio "$(value bench_render BM_RenderWholeGame/-1 run_p99_ms)" 16.7)"
  row "render whole game (all cores), finale p99 (ms)" "$(value bench_render BM_RenderWholeGame/-1 finale_p99_ms)" "<= 16.7" "$(ratio "$(value bench_render BM_RenderWholeGame/-1 finale_p99_ms)" 16.7)"
fi
if [ $render = 1 ]; then frame_budget_rows; fi
if [ $web = 1 ]; then
  row "web bundle, all files gzip -9 (MB)" "$(web_value bundle_gzip_mb)" "<= 3" "$(ratio "$(web_value bundle_gzip_mb)" 3)"
  row "web: navigation to first tappable frame, returning (ms)" "$(web_value returning_first_tappable_ms)" "<= 1500" "$(ratio "$(web_value returning_first_tappable_ms)" 1500)"
  row "web: navigation to first frame, first visit (ms)" "$(web_value first_visit_first_frame_ms)"
  row "web: headless page speed / native headless, seed 1" "$(web_value headless_page_vs_native)"
  row "web: frame at 390x844@3 (canvas $(web_value canvas_pixels)), median / p99 (ms)" "$(web_value browser_frame_median_ms) / $(web_value browser_frame_p99_ms)"
  row "web: first visit transfer, Lighthouse mobile (MB)" "$(lighthouse_value total-byte-weight)" "<= 1.0" "$(ratio "$(lighthouse_value total-byte-weight)" 1.0)"
  row "web: Lighthouse mobile performance" "$(lighthouse_value performance)" ">= 0.90"
  row "web: Lighthouse mobile accessibility" "$(lighthouse_value accessibility)" ">= 0.90"
  row "web: Lighthouse mobile best practices" "$(lighthouse_value best-practices)" "= 1.00"
  row "web: Lighthouse time to interactive / total blocking time (s)" "$(lighthouse_value interactive) / $(lighthouse_value total-blocking-time)"
  echo "  Lighthouse findings: $(lighthouse_value failing)"
fi
echo
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
