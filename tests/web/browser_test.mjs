// The browser test: the web bundle in headless chromium as a phone player meets it (390 x 844
// CSS pixels at device scale 3, touch). Started by tests/web/run.sh with the page's address.
//   node browser_test.mjs BASE_URL SCREENSHOT_FILE
// Checks, in one browser profile so saves and the offline cache carry from step to step:
//   0. the server sends each file compressed as the request allows, with its type and cache rule;
//   1. a fresh player: the privacy dialog accepted with a touch tap, a tap starts level 1, a drag
//      moves the character sideways, a second finger takes over when the first lifts, the page's
//      report shows the level started, and no WebGL error in any frame (?glcheck=1);
//   2. ?autoplay=1&seed=1&headless=1 wins level 1 and publishes the report, which from a fresh
//      start equals the native game's report of the same seed, wall time aside;
//   3. a reload continues at level 2 (the save reached the browser's storage);
//   4. with the network off (DevTools network emulation) a reload still starts the game from
//      the service worker's cache;
//   5. the save is the same 945-byte file, and an unreadable one is kept aside there too;
//   6. refused address settings (a seed past 64 bits, an unknown name) stop the start with a
//      message on the page and in #report; a 64-bit seed reaches the report exactly;
//   7. sideways, the game keeps its portrait frame and asks a phone to turn;
//   8. a whole level drawn by the autopilot with no WebGL error in any frame;
//   9. a screenshot of the run shows a real scene; and no console error anywhere.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { request } from 'node:http';
import { fileURLToPath } from 'node:url';
import { launch, phone, watchConsole, state, waitFor, toCss, tap, touch, drag, decodePng } from './browser.mjs';

const [base, shotFile] = process.argv.slice(2);
if (!base || !shotFile) {
  console.error('usage: node browser_test.mjs BASE_URL SCREENSHOT_FILE');
  process.exit(2);
}
const failures = [];
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failures.push(what);
}

// The response headers of one request with the given Accept-Encoding (none when null).
function head(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const req = request(url, { method: 'GET', headers: acceptEncoding === null ? {} : { 'Accept-Encoding': acceptEncoding } },
      (res) => { res.resume(); res.on('end', () => resolve({ status: res.statusCode, headers: res.headers })); });
    req.on('error', reject);
    req.end();
  });
}
// Waits until the page's state satisfies the predicate (given arg), or says it did not.
async function reached(page, predicate, arg, timeoutMs) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: timeoutMs, polling: 50 });
    return true;
  } catch {
    return false;
  }
}
const glErrors = (page) => page.evaluate(() => window.valtorisGlErrors || null);
// Where two reports differ, as paths ("levels[0].seconds: 49.65 / 51.63").
function differences(a, b, path = '', out = []) {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || a === null || b === null || typeof a !== 'object') {
    if (a !== b) out.push(`${path}: ${JSON.stringify(a)} / ${JSON.stringify(b)}`);
    return out;
  }
  const keys = Array.isArray(a) ? [...Array(Math.max(a.length, b.length)).keys()] : [...new Set([...Object.keys(a), ...Object.keys(b)])];
  for (const k of keys) differences(a[k], b[k], Array.isArray(a) ? `${path}[${k}]` : path ? `${path}.${k}` : k, out);
  return out;
}
// The native game's report of the same run: headless, the autopilot, a fresh data folder.
function nativeReport(args) {
  const dir = mkdtempSync(join(tmpdir(), 'valtoris-browser-test-'));
  try {
    execFileSync(process.env.VALTORIS_NATIVE, [...args, '--data-dir', join(dir, 'data'), '--report', join(dir, 'r.json')], { stdio: 'ignore' });
    return JSON.parse(readFileSync(join(dir, 'r.json'), 'utf8'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// 0. Compression, types and cache rules, read straight from the server.
const bundleDir = fileURLToPath(new URL('../../build-web/', import.meta.url));
const wasm = readdirSync(bundleDir).find((f) => /^valtoris\.[0-9a-f]{16}\.wasm$/.test(f));
const data = wasm.replace(/wasm$/, 'data');
const headerCases = [
  // path, Accept-Encoding, Content-Encoding, Content-Type, Cache-Control
  ['index.html', 'gzip, deflate, br', 'br', 'text/html; charset=utf-8', 'no-cache'],
  ['', 'gzip, deflate, br', 'br', 'text/html; charset=utf-8', 'no-cache'],
  [wasm, 'gzip', 'gzip', 'application/wasm', 'public, max-age=31536000, immutable'],
  [data, 'br;q=0, gzip;q=0.5', 'gzip', 'application/octet-stream', 'public, max-age=31536000, immutable'],
  [data, null, undefined, 'application/octet-stream', 'public, max-age=31536000, immutable'],
  ['sw.js', 'identity', undefined, 'text/javascript; charset=utf-8', 'no-cache'],
  ['manifest.webmanifest', 'br', 'br', 'application/manifest+json; charset=utf-8', 'no-cache'],
];
for (const [path, accept, encoding, type, cache] of headerCases) {
  const r = await head(base + path, accept);
  const h = r.headers;
  check(`/${path} with Accept-Encoding "${accept}" comes ${encoding || 'uncompressed'}, ${type}, ${cache}`,
    r.status === 200 && h['content-encoding'] === encoding && h['content-type'] === type && h['cache-control'] === cache &&
    /accept-encoding/i.test(h.vary || ''), `${r.status} ${h['content-encoding']} ${h['content-type']} ${h['cache-control']}`);
}
check('a path outside the bundle is not served', (await head(base + '..%2F..%2Fweb.sh', null)).status === 404);

const browser = await launch();
const context = await browser.newContext(phone);
const page = await context.newPage();
const consoleLines = [];
watchConsole(page, consoleLines);
const cdp = await context.newCDPSession(page);

try {
  // 1. A fresh player.
  await page.goto(base + 'index.html?glcheck=1');
  await waitFor(page, () => window.valtorisTimes && window.valtorisTimes.firstFrame, null, 60000);
  await waitFor(page, () => window.valtorisState().dialog, null, 30000);
  let s = await state(page);
  check('the privacy dialog shows on the first start', s.dialog === true);
  const accept = toCss(s, s.dialogAccept);
  await tap(cdp, accept);
  await waitFor(page, () => window.valtorisState().tappable, null, 30000);
  s = await state(page);
  check('the privacy dialog closes after a tap on accept', !s.dialog);
  // A tap on the road below the character starts the level.
  await tap(cdp, { x: phone.viewport.width * 0.5, y: phone.viewport.height * 0.7 });
  await waitFor(page, () => window.valtorisState().playing, null, 20000);
  // The run as the player sees it, before any steering: some frames into the run.
  const startFrame = (await state(page)).frames;
  await waitFor(page, (f) => window.valtorisState().frames >= f + 20, startFrame, 30000);
  const shot = await page.screenshot({ path: shotFile });
  const before = (await state(page)).player;
  // Steer: a short drag to the right, the way a thumb does it.
  await drag(cdp, { x: 180, y: 650 }, { x: 230, y: 650 });
  await reached(page, (x) => window.valtorisState().player.across > x + 0.2, before.across, 10000);
  const after = (await state(page)).player;
  const sideways = after.across - before.across;
  check('the character moves sideways after the drag', sideways > 0.2,
    `across the road ${before.across.toFixed(2)} -> ${after.across.toFixed(2)}, along ${Math.hypot(after.x - before.x, after.z - before.z).toFixed(1)}`);
  // Two fingers: the first down steers; it lifts while the second stays, and the second's drag
  // to the left steers at once.
  const first = { x: 200, y: 650, id: 1 }, second = { x: 300, y: 720, id: 2 };
  await touch(cdp, 'touchStart', [first]);
  await touch(cdp, 'touchStart', [first, second]);
  await waitFor(page, (f) => window.valtorisState().frames >= f + 2, (await state(page)).frames, 10000);
  await touch(cdp, 'touchEnd', [first]);
  await waitFor(page, (f) => window.valtorisState().frames >= f + 2, (await state(page)).frames, 10000);
  const handed = (await state(page)).player;
  for (let i = 1; i <= 12; ++i) {
    await touch(cdp, 'touchMove', [{ ...second, x: second.x - 5 * i }]);
    await waitFor(page, (f) => window.valtorisState().frames > f, (await state(page)).frames, 10000);
  }
  await reached(page, (x) => window.valtorisState().player.across < x - 0.2, handed.across, 10000);
  const taken = (await state(page)).player;
  await touch(cdp, 'touchEnd', [second]);
  check('the second finger steers once the first lifts', taken.across < handed.across - 0.2,
    `across ${handed.across.toFixed(2)} -> ${taken.across.toFixed(2)}`);
  await page.evaluate(() => window.valtorisReportNow());
  await waitFor(page, () => window.valtorisReport, null, 10000);
  const live = await page.evaluate(() => window.valtorisReport);
  const started = live.events.some((e) => e.service === 'analytics' && e.kind === 'progression' && e.status === 'start' && e.name === '1');
  check("the page's report shows level 1 started", started);
  check('the report has the keys of --report', ['seed', 'frames', 'sim_seconds', 'wall_seconds', 'levels', 'health_timeline', 'events', 'log', 'values'].every((k) => k in live));
  const gl1 = await glErrors(page);
  check('no WebGL error in any frame of the first start', Array.isArray(gl1) && gl1.length === 0, JSON.stringify(gl1 && gl1.slice(0, 5)));
  const img = decodePng(shot);
  // A real scene: many colours, none taking most of the picture, the road's grey in the lower half.
  const buckets = new Map();
  let grey = 0, lower = 0;
  for (let y = 0; y < img.height; y += 4)
    for (let x = 0; x < img.width; x += 4) {
      const i = (y * img.width + x) * 4, r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
      const key = (r >> 4) * 256 + (g >> 4) * 16 + (b >> 4);
      buckets.set(key, (buckets.get(key) || 0) + 1);
      if (y > img.height / 2) {
        ++lower;
        if (Math.abs(r - g) < 14 && Math.abs(g - b) < 20 && r > 80 && r < 170) ++grey;
      }
    }
  const total = [...buckets.values()].reduce((a, b) => a + b, 0), top = Math.max(...buckets.values());
  check('the screenshot shows a real scene', buckets.size > 40 && top / total < 0.6 && grey / lower > 0.15,
    `${buckets.size} colours, top ${(100 * top / total).toFixed(0)}%, road grey ${(100 * grey / lower).toFixed(0)}% of the lower half`);

  // 2. The autopilot in the page, with no drawing.
  await page.goto(base + 'index.html?autoplay=1&seed=1&headless=1');
  await waitFor(page, () => window.valtorisReport, null, 120000);
  const report = await page.evaluate(() => window.valtorisReport);
  const text = await page.evaluate(() => document.getElementById('report').textContent);
  check('?autoplay=1&seed=1&headless=1 wins level 1', report.levels.length === 1 && report.levels[0].number === 1 && report.levels[0].outcome === 'win',
    JSON.stringify(report.levels));
  check('the report is in <pre id="report"> too', JSON.parse(text).frames === report.frames);
  if (process.env.VALTORIS_NATIVE) {
    // The same game in both: from a fresh start on each side (a profile of its own here, an empty
    // data folder there), the native report of the same seed, equal but for the wall time.
    const fresh = await browser.newContext(phone);
    const freshPage = await fresh.newPage();
    watchConsole(freshPage, consoleLines);
    await freshPage.goto(base + 'index.html?autoplay=1&seed=1&headless=1');
    await waitFor(freshPage, () => window.valtorisReport, null, 120000);
    const browserReport = await freshPage.evaluate(() => window.valtorisReport);
    await fresh.close();
    const native = nativeReport(['--headless', '--autoplay=1', '--seed', '1']);
    const strip = (r) => ({ ...r, seed: String(r.seed), wall_seconds: 0 });
    const diff = differences(strip(browserReport), strip(native));
    check('the browser\'s report equals the native one for the same seed, wall time aside', diff.length === 0,
      `${diff.length} differences (browser / native): ${diff.slice(0, 6).join('; ')}`);
  }

  // 3. A reload continues at the saved level.
  await page.goto(base + 'index.html');
  await waitFor(page, () => window.valtorisState && window.valtorisState().tappable, null, 60000);
  s = await state(page);
  check('a reload continues at level 2', s.level === 2, `level ${s.level}`);

  // 4. Offline: the service worker's cache starts the game.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => navigator.serviceWorker.controller !== null, null, 20000);
  // Playwright switches the context off through the protocol's network emulation, on the page
  // and on its service worker alike (the page's own session would leave the worker online).
  await context.setOffline(true);
  const reachable = await page.evaluate(() => fetch('offline-probe-' + Date.now()).then(() => true, () => false));
  check('the network is off', !reachable);
  await page.reload();
  await waitFor(page, () => window.valtorisState && window.valtorisState().tappable, null, 60000);
  s = await state(page);
  check('offline, a reload starts the game from the cache', s.tappable && s.level === 2);
  await context.setOffline(false);

  // 5. The save in the browser's storage: the same 945-byte file; an unreadable one is kept
  //    aside there too and the game starts afresh.
  const saves = await page.evaluate(() => Module.FS.readdir('/data').filter((n) => n !== '.' && n !== '..')
    .map((n) => ({ name: n, size: Module.FS.stat('/data/' + n).size })));
  const save = saves.find((f) => f.size === 945);
  check('the save is the 945-byte file in /data', !!save, JSON.stringify(saves));
  if (save) {
    await page.evaluate((name) => new Promise((resolve) => {
      Module.FS.writeFile('/data/' + name, 'not a save');
      Module.valtorisPersist();
      Module.valtorisAfterPersist(resolve);
    }), save.name);
    await page.reload();
    // Afresh means the privacy question again: the answer was in the lost save.
    await waitFor(page, () => window.valtorisState && (window.valtorisState().tappable || window.valtorisState().dialog), null, 60000);
    s = await state(page);
    const aside = await page.evaluate((name) => Module.FS.readdir('/data').filter((n) => n.startsWith(name + '.unreadable')), save.name);
    check('an unreadable save is kept aside and the game starts at level 1', aside.length === 1 && s.level === 1,
      `aside ${JSON.stringify(aside)}, level ${s.level}`);
  }

  // 6. The address is input: refused settings say so, and a 64-bit seed stays exact.
  const refusedCases = [
    ['seed=18446744073709551616', /seed must be a whole number from 0 to 18446744073709551615, not "18446744073709551616"/],
    ['seed=-1', /seed must be a whole number/],
    ['autoplay=1&speed=3', /no setting "speed"/],
    ['headless=yes', /headless must be 0 or 1/],
  ];
  for (const [q, message] of refusedCases) {
    await page.goto(base + 'index.html?' + q);
    const said = await reached(page, () => window.valtorisRefused, null, 20000);
    const shown = await page.evaluate(() => ({ status: document.getElementById('status').textContent,
      report: document.getElementById('report').textContent }));
    let refused = '';
    try { refused = JSON.parse(shown.report).refused || ''; } catch { /* not JSON: fails below */ }
    check(`?${q} is refused with its reason on the page and in #report`, said && message.test(shown.status) && message.test(refused),
      shown.status);
  }
  // What the game itself refuses ends the same way: its message on the page, not a hang. The
  // page passes only settings it checked, so a bad argument is put in its list on the way.
  {
    // (A context of its own: the service worker would answer the page before the route.)
    const badContext = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const bad = await badContext.newPage();
    watchConsole(bad, consoleLines);
    await bad.route('**/index.html*', async (route) => {
      const r = await route.fetch();
      const body = (await r.text()).replace('var args = [], refusals = [];', "var args = ['--frames', 'x'], refusals = [];");
      const headers = { ...r.headers() };
      delete headers['content-encoding'];
      delete headers['content-length'];
      await route.fulfill({ response: r, body, headers });
    });
    await bad.goto(base + 'index.html');
    const said = await reached(bad, () => window.valtorisRefused, null, 30000);
    const shown = await bad.evaluate(() => document.getElementById('status').textContent);
    check("an argument the game refuses shows the game's own message", said && /--frames needs a whole number/.test(shown), shown);
    await badContext.close();
  }
  await page.goto(base + 'index.html?seed=18446744073709551615');
  await waitFor(page, () => window.valtorisState && (window.valtorisState().tappable || window.valtorisState().dialog), null, 60000);
  await page.evaluate(() => { window.valtorisReport = null; window.valtorisReportNow(); });
  await waitFor(page, () => window.valtorisReport, null, 10000);
  const exact = await page.evaluate(() => ({ seed: window.valtorisReport.seed, text: document.getElementById('report').textContent }));
  check('a 64-bit seed reaches the report exactly', exact.seed === '18446744073709551615' && /"seed": 18446744073709551615,/.test(exact.text),
    String(exact.seed));

  // 7. Sideways in a tab: the portrait frame in the middle, a hint to turn, the game laid out
  //    as upright.
  {
    const side = await browser.newContext({ ...phone, viewport: { width: phone.viewport.height, height: phone.viewport.width } });
    const sidePage = await side.newPage();
    watchConsole(sidePage, consoleLines);
    await sidePage.goto(base + 'index.html?glcheck=1');
    await waitFor(sidePage, () => window.valtorisState && window.valtorisState().dialog, null, 60000);
    const look = await sidePage.evaluate(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      const hint = document.getElementById('turn');
      return { canvas: { x: c.left, w: c.width, h: c.height }, hint: getComputedStyle(hint).display !== 'none' ? hint.textContent : '',
        screen: window.valtorisState().screen };
    });
    await sidePage.screenshot({ path: shotFile.replace(/\.png$/, '-sideways.png') });
    const w = phone.viewport.height, h = phone.viewport.width;
    check('sideways, the game keeps its portrait frame in the middle', Math.abs(look.canvas.h - h) < 1 &&
      Math.abs(look.canvas.w - h * 390 / 844) < 2 && Math.abs(look.canvas.x + look.canvas.w / 2 - w / 2) < 2 &&
      look.screen.width < look.screen.height, JSON.stringify(look));
    check('sideways, a phone is asked to turn', /turn your phone/i.test(look.hint), look.hint);
    const glSide = await glErrors(sidePage);
    check('no WebGL error sideways', Array.isArray(glSide) && glSide.length === 0, JSON.stringify(glSide && glSide.slice(0, 5)));
    await side.close();
  }

  // 8. A whole level drawn, played by the autopilot, with WebGL's error flag read every frame.
  await page.goto(base + 'index.html?autoplay=1&seed=2&glcheck=1');
  await waitFor(page, () => window.valtorisReport, null, 240000);
  const drawn = await page.evaluate(() => ({ report: window.valtorisReport, gl: window.valtorisGlErrors }));
  check('a whole level drawn by the autopilot ends', drawn.report.levels.length === 1, JSON.stringify(drawn.report.levels));
  check('no WebGL error in any frame of the whole level', drawn.gl.length === 0 && drawn.report.frames > 100,
    `${drawn.report.frames} frames, errors ${JSON.stringify(drawn.gl.slice(0, 5))}`);
} catch (e) {
  check('the steps ran to the end', false, String(e && e.stack || e));
}

// 9. No console errors, on any page of the run.
// (The offline probe's failed request is the one error on purpose.)
const errors = consoleLines.filter((l) => (l.type === 'error' || l.type === 'pageerror') && !/offline-probe/.test(l.url + l.text));
check('no console error', errors.length === 0, errors.slice(0, 5).map((e) => e.text).join(' | '));
await browser.close();
writeFileSync(shotFile + '.console.txt', consoleLines.map((l) => `[${l.type}] ${l.text}`).join('\n') + '\n');
if (failures.length) {
  console.error(`browser test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('browser test: all checks passed');
