// What the web figures share: a static file server on 127.0.0.1 and the
// installed Chromium, headless, driven by playwright-core (which never
// downloads a browser). playwright-core comes from ARENA_BENCH_NODE_MODULES
// (a node_modules folder; bench/web_figures.sh installs one into the build
// folder) or else from wherever Node finds it.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const CHROMIUM = process.env.ARENA_CHROMIUM ?? '/usr/bin/chromium';

const CHROMIUM_FLAGS = [
  '--headless=new',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-dev-shm-usage',
  // A page the browser thinks is in the background has its timers slowed.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

async function playwright() {
  const folder = process.env.ARENA_BENCH_NODE_MODULES;
  if (folder) return createRequire(path.join(path.resolve(folder), 'x.js'))('playwright-core');
  return import('playwright-core');
}

// Serves folder on 127.0.0.1 at a free port. isolated: the page is
// cross-origin isolated, where Chromium's performance.now() counts in steps
// of a few microseconds instead of 100 (the pass benchmark needs them; the
// game's own site is served as any static server would).
export async function serve(folder, { isolated = false } = {}) {
  const root = path.resolve(folder);
  const server = createServer((request, response) => {
    const asked = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let file = path.join(root, asked.endsWith('/') ? asked + 'index.html' : asked);
    let size = -1;
    try {
      if (file.startsWith(root + path.sep) && statSync(file).isFile()) size = statSync(file).size;
    } catch {
      size = -1;
    }
    if (size < 0) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    response.writeHead(200, headers);
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export async function launchChromium() {
  const { chromium } = await playwright();
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_FLAGS });
}

// Runs body with a Chromium and a server of folder, closing both whatever
// happens.
export async function withChromium(folder, serveOptions, body) {
  const site = await serve(folder, serveOptions);
  let browser = null;
  try {
    browser = await launchChromium();
    return await body(browser, site.url);
  } finally {
    if (browser) await browser.close();
    await site.close();
  }
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
