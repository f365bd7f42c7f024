// Keeps the whole bundle in the browser's cache, so after the first visit the game starts and
// plays with no network. The bundle's version (set by web.sh) names the cache: a new build
// replaces the old files at once.
const VERSION = '@VERSION@';
const CACHE = 'valtoris-' + VERSION;
const BUILD = '@BUILD@';
const FILES = ['./', 'index.html', `valtoris.${BUILD}.js`, `valtoris.${BUILD}.wasm`, `valtoris.${BUILD}.data`, 'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png', 'privacy/privacy-policy.html'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('valtoris-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The page's settings (?autoplay=...) do not change which file it is.
  event.respondWith(caches.open(CACHE).then((c) => c.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});
