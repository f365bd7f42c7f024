// The browser test: the web bundle in headless chromium as a phone player meets it (390 x 844
// CSS pixels at device scale 3, touch). Started by tests/web/run.sh with the page's address.
//   node browser_test.mjs BASE_URL SCREENSHOT_FILE
// Checks, in one browser profile so saves and the offline cache carry from step to step:
//   1. a fresh player: the privacy dialog accepted with a touch tap, a tap starts level 1, a drag
//      moves the character sideways, and the page's report shows the level started;
//   2. ?autoplay=1&seed=1&headless=1 wins level 1 and publishes the report;
//   3. a reload continues at level 2 (the save reached the browser's storage);
//   4. with the network off (DevTools network emulation) a reload still starts the game from
//      the service worker's cache;
//   5. the save is the same 945-byte file, and an unreadable one is kept aside there too;
//   6. a screenshot of the run shows a real scene; and no console error anywhere.
import { writeFileSync } from 'node:fs';
import { launch, phone, watchConsole, state, waitFor, toCss, tap, drag, decodePng } from './browser.mjs';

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

const browser = await launch();
const context = await browser.newContext(phone);
const page = await context.newPage();
const consoleLines = [];
watchConsole(page, consoleLines);
const cdp = await context.newCDPSession(page);

try {
  // 1. A fresh player.
  await page.goto(base + 'index.html');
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
  // The run as the player sees it, before any steering.
  await page.waitForTimeout(500);
  const shot = await page.screenshot({ path: shotFile });
  const before = (await state(page)).player;
  // Steer: a short drag to the right, the way a thumb does it.
  await drag(cdp, { x: 180, y: 650 }, { x: 230, y: 650 });
  await page.waitForTimeout(200);
  const after = (await state(page)).player;
  const sideways = after.across - before.across;
  check('the character moves sideways after the drag', sideways > 0.2,
    `across the road ${before.across.toFixed(2)} -> ${after.across.toFixed(2)}, along ${Math.hypot(after.x - before.x, after.z - before.z).toFixed(1)}`);
  await page.evaluate(() => window.valtorisReportNow());
  await waitFor(page, () => window.valtorisReport, null, 10000);
  const live = await page.evaluate(() => window.valtorisReport);
  const started = live.events.some((e) => e.service === 'analytics' && e.kind === 'progression' && e.status === 'start' && e.name === '1');
  check("the page's report shows level 1 started", started);
  check('the report has the keys of --report', ['seed', 'frames', 'sim_seconds', 'wall_seconds', 'levels', 'health_timeline', 'events', 'log', 'values'].every((k) => k in live));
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
} catch (e) {
  check('the steps ran to the end', false, String(e && e.stack || e));
}

// 6. No console errors, on any page of the run.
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
