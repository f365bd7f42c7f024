// The web bundle's server: build-web/ as a phone's browser should get it.
//   node web/serve.mjs DIR PORT [BIND]
// or, from a script, startServer(DIR, PORT, BIND, onSent), where onSent(path, bytes) hears of
// every response body sent (the benchmark counts a first visit's transfer with it).
// - each file in the encoding the browser asks for: the build's brotli (.br) or gzip (.gz) copy
//   when Accept-Encoding allows it, with Content-Encoding and Vary: Accept-Encoding;
// - its content type by extension;
// - cache headers: a file whose name carries the build's hash (valtoris.<hash>.js) never
//   changes and is kept for a year; every other file (the page, the service worker, the
//   manifest, the icons) is revalidated on each use, through its ETag;
// - nothing outside DIR, and nothing but GET and HEAD.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
};
const hashed = /^valtoris\.[0-9a-f]{16}\.(js|wasm|data)$/;

// The encodings the request accepts, brotli first: "br;q=0" and "identity" alone mean none.
export function acceptedEncodings(header) {
  const wanted = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    wanted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (wanted.has(name) ? wanted.get(name) > 0 : wanted.has('*') && wanted.get('*') > 0);
  return ['br', 'gzip'].filter(ok);
}

export function startServer(dir, port, bind = '127.0.0.1', onSent = null) {
const root = resolve(dir);
function fileAt(urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const full = normalize(join(root, path));
  if (full !== root && !full.startsWith(root + sep)) return null;
  try {
    const st = statSync(full);
    if (st.isDirectory()) return fileAt(join(path, 'index.html'));
    return st.isFile() ? { full, st } : null;
  } catch {
    return null;
  }
}

const server = createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileAt(new URL(req.url, 'http://x').pathname);
  if (!file || /\.(br|gz)$/.test(file.full)) {
    res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  let { full, st } = file;
  const headers = {
    'Content-Type': types[extname(full)] || 'application/octet-stream',
    'Cache-Control': hashed.test(full.split(sep).pop()) ? 'public, max-age=31536000, immutable' : 'no-cache',
    'Vary': 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  for (const enc of acceptedEncodings(req.headers['accept-encoding'])) {
    const copy = fileAt(new URL(req.url, 'http://x').pathname.replace(/\/$/, '/index.html') + (enc === 'br' ? '.br' : '.gz'));
    if (copy) {
      full = copy.full;
      st = copy.st;
      headers['Content-Encoding'] = enc;
      break;
    }
  }
  const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${headers['Content-Encoding'] ? '-' + headers['Content-Encoding'] : ''}"`;
  headers.ETag = etag;
  headers['Last-Modified'] = st.mtime.toUTCString();
  if (req.headers['if-none-match'] === etag) {
    res.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = st.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') {
    res.end();
    return;
  }
  if (onSent) res.on('finish', () => onSent(req.url, st.size));
  createReadStream(full).pipe(res);
});
return new Promise((ok) => server.listen(Number(port), bind, () => ok(server)));
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dirArg, portArg, bind = '127.0.0.1'] = process.argv.slice(2);
  if (!dirArg || !portArg) {
    console.error('usage: node web/serve.mjs DIR PORT [BIND]');
    process.exit(2);
  }
  await startServer(dirArg, portArg, bind);
  console.log(`serving ${resolve(dirArg)} on http://${bind}:${portArg}/`);
}
