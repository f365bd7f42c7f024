// The web bundle's budgets, measured in headless chromium at the phone viewport (figures, not
// assertions). Run by tests/web/run.sh --bench, which bench/run.sh calls:
//   node bench/bench_web.mjs BASE_URL NATIVE_BUILD_FOLDER OUT_JSON
// - transfer size of the whole bundle, each file compressed with gzip -9;
// - navigation to the first frame in which a tap starts the level (a returning player, median
//   of five reloads), and the first visit's navigation to the first frame;
// - simulation speed of ?autoplay=1&seed=1&headless=1 as a ratio to the native headless binary;
// - frame time median and p99 while the autopilot plays with drawing, at 390 x 844 x 3.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { launch, phone, state, tap, toCss, waitFor } from '../tests/web/browser.mjs';

const [base, nativeBuild, outFile] = process.argv.slice(2);
const bundle = join(fileURLToPath(new URL('.', import.meta.url)), '..', 'build-web');
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
const pct = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.round(p * (s.length - 1)))]; };
const out = {};

// Transfer size: what the service worker caches, which is everything the page loads.
const game = readdirSync(bundle).filter((f) => /^valtoris\.[0-9a-f]{16}\.(js|wasm|data)$/.test(f));
const files = ['index.html', ...game, 'manifest.webmanifest', 'sw.js',
  'privacy/privacy-policy.html', ...readdirSync(join(bundle, 'icons')).filter((f) => f.endsWith('.png')).map((f) => 'icons/' + f)];
let gz = 0, raw = 0;
for (const f of files) {
  const b = readFileSync(join(bundle, f));
  raw += b.length;
  gz += gzipSync(b, { level: 9 }).length;
}
out.bundle_gzip_mb = +(gz / 1048576).toFixed(3);
out.bundle_raw_mb = +(raw / 1048576).toFixed(3);

const browser = await launch();
const context = await browser.newContext(phone);
const page = await context.newPage();
const cdp = await context.newCDPSession(page);

// First visit: navigation to the first frame; then the privacy question answered.
await page.goto(base + 'index.html');
await waitFor(page, () => window.valtorisState && window.valtorisState().dialog, null, 60000);
out.first_visit_first_frame_ms = Math.round(await page.evaluate(() => window.valtorisTimes.firstFrame));
let s = await state(page);
const accept = toCss(s, s.dialogAccept);
await tap(cdp, accept);
await waitFor(page, () => window.valtorisState().tappable, null, 30000);
await page.evaluate(() => navigator.serviceWorker.ready);
// A returning player: the start screen, tappable, after each reload (bundle from the cache).
const tappable = [];
for (let i = 0; i < 5; ++i) {
  await page.reload();
  await waitFor(page, () => window.valtorisTimes && window.valtorisTimes.tappable, null, 60000);
  tappable.push(await page.evaluate(() => window.valtorisTimes.tappable));
}
out.returning_first_tappable_ms = Math.round(median(tappable));

// Simulation speed of the headless page against the native headless binary, same seed.
await page.goto(base + 'index.html?autoplay=1&seed=1&headless=1');
await waitFor(page, () => window.valtorisReport, null, 120000);
const web = await page.evaluate(() => window.valtorisReport);
const dir = mkdtempSync(join(tmpdir(), 'valtoris-bench-web-'));
execFileSync(join(nativeBuild, 'valtoris'), ['--headless', '--autoplay=1', '--seed', '1', '--data-dir', dir, '--report', join(dir, 'r.json')]);
const native = JSON.parse(readFileSync(join(dir, 'r.json'), 'utf8'));
out.headless_page_sim_per_wall = +(web.sim_seconds / web.wall_seconds).toFixed(1);
out.headless_native_sim_per_wall = +(native.sim_seconds / native.wall_seconds).toFixed(1);
out.headless_page_vs_native = +(out.headless_page_sim_per_wall / out.headless_native_sim_per_wall).toFixed(3);

// Frame times while the autopilot plays with drawing: intervals between animation frames.
await page.goto(base + 'index.html?autoplay=1&seed=2');
await waitFor(page, () => window.valtorisState && window.valtorisState().playing, null, 60000);
const intervals = await page.evaluate(() => new Promise((resolve) => {
  const v = [];
  let last = 0;
  const end = performance.now() + 10000;
  function tick(t) {
    if (last) v.push(t - last);
    last = t;
    if (t < end) requestAnimationFrame(tick); else resolve(v);
  }
  requestAnimationFrame(tick);
}));
out.browser_frame_median_ms = +median(intervals).toFixed(1);
out.browser_frame_p99_ms = +pct(intervals, 0.99).toFixed(1);
out.browser_frames_sampled = intervals.length;
s = await state(page);
out.canvas_pixels = `${s.screen.width}x${s.screen.height}`;
await browser.close();
writeFileSync(outFile, JSON.stringify(out, null, 2) + '\n');
console.log(JSON.stringify(out, null, 2));
