#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, in build-bench unless BUILD says otherwise), runs them
# pinned to one core and prints one table of the figures we track, with the targets beside them.
# Each benchmark's full JSON output stays in <build>/bench-results/.
#
#   bench/run.sh            everything (the renderer needs Xvfb, which bench_render starts)
#   bench/run.sh --no-render  skip the renderer's frame times
#   bench/run.sh --no-web     skip the web bundle's budgets (they build it and start chromium)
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

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(valtoris bench_game bench_physics bench_frame_loop bench_finale)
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
# The software renderer draws on every core, so bench_render runs unpinned.
if [ $render = 1 ]; then pin=(); run bench_render 'BM_Render(Run|Finale|WholeGame)'; fi
# The web bundle in headless chromium at the phone viewport (unpinned: the browser uses every core).
if [ $web = 1 ]; then
  if bash tests/web/run.sh --bench "$build" >"$out/web.log" 2>&1; then cp build-web/test/budgets.json "$out/web.json"
  else echo "bench: the web budgets failed; see $out/web.log" >&2; fi
fi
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

printf '\n%-58s %-14s %s\n' "figure (headless unless noted)" "measured" "target"
printf '%-58s %-14s %s\n' "----------------------------------------------------------" "--------------" "------"
row() { printf '%-58s %-14s %s\n' "$1" "$2" "$3"; }
row "simulation speed, all levels in-process (sim s / wall s)" "$(value bench_game WholeRun sim_per_wall)" ">= 200"
row "simulation speed, game binary (sim s / wall s)" "$(value bench_game PeakMemory sim_per_wall)" ">= 200"
row "frame in play, median / p99 (us)" "$(value bench_game WholeRun frame_median_us) / $(value bench_game WholeRun frame_p99_us)" ""
row "  gameplay logic per frame, median / p99 (us)" "$(value bench_game WholeRun logic_median_us) / $(value bench_game WholeRun logic_p99_us)" ""
row "  physics per frame, median / p99 (us)" "$(value bench_game WholeRun physics_median_us) / $(value bench_game WholeRun physics_p99_us)" ""
row "  physics per fixed step, mean (us)" "$(value bench_game WholeRun physics_step_mean_us)" ""
row "physics step, finale worst case moving / settled (us)" "$(value bench_physics Moving ours_median_us) / $(value bench_physics Settled ours_median_us)" ""
ratio() {  # ratio <binary> <name prefix>: ours / plain median
  local o p
  o=$(value "$1" "$2" ours_median_us); p=$(value "$1" "$2" plain_median_us)
  if [ "$o" = n/a ] || [ "$p" = n/a ]; then echo n/a; else awk -v o="$o" -v p="$p" 'BEGIN { printf "%.2f\n", o / p }'; fi
}
row "physics layer / plain Bullet, finale moving / settled" "$(ratio bench_physics Moving) / $(ratio bench_physics Settled)" "<= 1.2 each"
row "finales played by the autopilot (5 seeds x 12 levels)" "$(value bench_finale Finales finales)" ""
row "  walls smashed: first / middle / last" "$(value bench_finale Finales wall1_hit) / $(value bench_finale Finales wall2_hit) / $(value bench_finale Finales wall3_hit)" ""
row "  walls reached: first / middle / last" "$(value bench_finale Finales wall1_reached) / $(value bench_finale Finales wall2_reached) / $(value bench_finale Finales wall3_reached)" "= smashed"
row "  platform contacts / bounces / final landings" "$(value bench_finale Finales platform_contacts) / $(value bench_finale Finales bounces) / $(value bench_finale Finales final_landings)" ""
row "bare frame loop, empty / 10000 updates (us)" "$(value bench_frame_loop FrameLoop/0 real_time) / $(value bench_frame_loop FrameLoop/10000 real_time)" ""
row "start-up to first interactive frame, first start (ms)" "$(value bench_game StartUp/0 startup_median_ms)" ""
row "start-up to first interactive frame, returning (ms)" "$(value bench_game StartUp/1 startup_median_ms)" ""
row "  game clock the loading scene takes meanwhile (s)" "$(value bench_game StartUp/1 sim_s)" ""
row "peak memory, whole run of the game binary (MB)" "$(value bench_game PeakMemory peak_rss_mb)" "< 64"
if [ $render = 1 ]; then
  row "render 720x1280 llvmpipe, run scene median / p99 (ms)" "$(value bench_render BM_RenderRun/0 median_ms) / $(value bench_render BM_RenderRun/0 p99_ms)" ""
  row "render 720x1280 llvmpipe, finale scene median / p99 (ms)" "$(value bench_render BM_RenderFinale/0 median_ms) / $(value bench_render BM_RenderFinale/0 p99_ms)" ""
  row "render whole game (all cores), run median / p99 (ms)" "$(value bench_render BM_RenderWholeGame/-1 run_median_ms) / $(value bench_render BM_RenderWholeGame/-1 run_p99_ms)" "p99 <= 16.7"
  row "render whole game (all cores), finale median / p99 (ms)" "$(value bench_render BM_RenderWholeGame/-1 finale_median_ms) / $(value bench_render BM_RenderWholeGame/-1 finale_p99_ms)" "p99 <= 16.7"
fi
if [ $web = 1 ]; then
  row "web bundle, all files gzip -9 (MB)" "$(web_value bundle_gzip_mb)" "<= 3"
  row "web: navigation to first tappable frame, returning (ms)" "$(web_value returning_first_tappable_ms)" "<= 1500"
  row "web: navigation to first frame, first visit (ms)" "$(web_value first_visit_first_frame_ms)" ""
  row "web: headless page speed / native headless, seed 1" "$(web_value headless_page_vs_native)" ""
  row "web: frame at 390x844@3 (canvas $(web_value canvas_pixels)), median / p99 (ms)" "$(web_value browser_frame_median_ms) / $(web_value browser_frame_p99_ms)" ""
fi
echo
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
