// What the browser tests share: where the built site, the native build and
// the fixtures are, the site served, the game's page opened and its frames
// caught, and the native game's frames and log to hold them against.
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { launch } from './browsers.mjs';
import { serveFolder } from '../serve.mjs';

const run = promisify(execFile);

export const WEB_TESTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const SOURCE_DIR = path.resolve(WEB_TESTS, '../..');
// The build gives these; the defaults are the usual build folders.
export const SITE_DIR = process.env.ARENA_WEB_SITE ?? path.join(SOURCE_DIR, 'build/web/site');
export const NATIVE_DIR = process.env.ARENA_NATIVE_DIR ?? path.join(SOURCE_DIR, 'build/release');
export const OUTPUT_DIR = process.env.ARENA_WEB_OUTPUT ?? path.join(WEB_TESTS, 'output');
export const BROWSER = process.env.ARENA_BROWSER ?? 'chromium';
// The tests' own plug-ins, built by the web build beside the tests.
export const STILL_BOT = process.env.ARENA_STILL_BOT ?? path.join(SITE_DIR, '../tests/web/still_bot.wasm');
export const NO_BOT_MOVE = process.env.ARENA_NO_BOT_MOVE ?? path.join(SITE_DIR, '../tests/web/no_bot_move.wasm');

export function requireFile(file, what) {
  if (!existsSync(file)) throw new Error(`${what} is missing: ${file}`);
  return file;
}

// ---- The site and the browser, once per test file ---------------------------

// Serves the site and launches the browser; close() ends both.
export async function startSession(kind = BROWSER) {
  requireFile(path.join(SITE_DIR, 'index.html'), 'the built site (build the web preset first)');
  const server = await serveFolder(SITE_DIR);
  let browser;
  try {
    browser = await launch(kind);
  } catch (error) {
    await server.close();
    throw error;
  }
  return {
    kind,
    url: server.url,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// ---- The game's page ---------------------------------------------------------

// Runs in the page before its scripts: the page's arena object gets the
// tests' frame catcher as its onFrame the moment the page makes it, so
// that even frame 1, drawn as the game starts, is caught. Frames listed in
// want are kept as 565 pixels (base64); grab asks for the next one shown.
function installFrameCatcher(want) {
  const store = { want: new Set(want), frames: new Map(), grab: false, grabbed: null, shown: [] };
  window.__webtest = store;
  // The canvas as RGB565, little-endian: each channel's top bits.
  function read565() {
    const canvas = document.getElementById('canvas');
    let context = canvas.getContext('2d');
    if (!context) {
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
    }
    const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const bytes = new Uint8Array(canvas.width * canvas.height * 2);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 2) {
      const p = ((rgba[i] >> 3) << 11) | ((rgba[i + 1] >> 2) << 5) | (rgba[i + 2] >> 3);
      bytes[j] = p & 0xff;
      bytes[j + 1] = p >> 8;
    }
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  }
  function catcher(n) {
    const ticks = window.arena ? window.arena.ticks : -1;
    if (store.shown.length < 4) store.shown.push({ frame: n, ticks });
    if (store.want.has(n)) store.frames.set(n, { frame: n, ticks, ...read565() });
    if (store.grab) {
      store.grab = false;
      store.grabbed = { frame: n, ticks, ...read565() };
    }
  }
  let arena;
  Object.defineProperty(window, 'arena', {
    configurable: true,
    enumerable: true,
    get: () => arena,
    set: (value) => {
      arena = value;
      if (value && typeof value === 'object') value.onFrame = catcher;
    },
  });
}

function decodeFrame(caught, what) {
  if (caught.width !== 640 || caught.height !== 480) {
    throw new Error(`${what}: the canvas holds ${caught.width} x ${caught.height} pixels, not 640 x 480`);
  }
  return { frame: caught.frame, ticks: caught.ticks, pixels: Buffer.from(caught.base64, 'base64') };
}

// The game's page in a fresh page of the session's browser, with the URL
// parameters given; resolves once the game runs (its first frame shown).
export async function openGame(session, params = {}, { want = [1] } = {}) {
  const page = await session.browser.newPage();
  await page.beforeScripts(installFrameCatcher, want);
  const query = new URLSearchParams(params).toString();
  await page.goto(session.url + (query ? `?${query}` : ''));
  await waitForRunning(page);
  return page;
}

export async function waitForRunning(page, timeout = 15000) {
  try {
    await page.waitFor(() => window.arena && window.arena.state !== 'loading', undefined, {
      timeout,
      what: 'the game to start',
    });
  } catch (error) {
    throw new Error(`${error.message}\n${await pageReport(page)}`);
  }
  const state = await page.evaluate(() => window.arena.state);
  if (state !== 'running') throw new Error(`the game is ${state}, not running\n${await pageReport(page)}`);
}

// What the page said, for a failure message.
export async function pageReport(page) {
  const said = await page
    .evaluate(() => ({
      state: window.arena && window.arena.state,
      message: document.getElementById('message')?.textContent ?? '',
      log: window.arena && window.arena.log ? window.arena.log() : '',
    }))
    .catch((error) => ({ error: String(error) }));
  return [
    `page state: ${said.state ?? said.error}`,
    `#message: ${said.message ?? ''}`,
    `log:\n${(said.log ?? '').trimEnd()}`,
    `console:\n${page.consoleLines.slice(-20).join('\n')}`,
    page.pageErrors.length ? `page errors:\n${page.pageErrors.join('\n')}` : '',
  ].join('\n');
}

// A frame caught as it was shown (one listed in want when the page opened).
export async function caughtFrame(page, n) {
  await page.waitFor((k) => window.__webtest.frames.has(k), n, { what: `frame ${n}` });
  return decodeFrame(await page.evaluate((k) => window.__webtest.frames.get(k), n), `frame ${n}`);
}

// The next frame the page shows, read from the canvas as it is put there.
export async function nextFrame(page) {
  await page.evaluate(() => {
    window.__webtest.grabbed = null;
    window.__webtest.grab = true;
  });
  const caught = await page.waitFor(() => window.__webtest.grabbed, undefined, { what: 'the next frame' });
  return decodeFrame(caught, 'the next frame');
}

export function gameLog(page) {
  return page.evaluate(() => window.arena.log());
}

// Waits until a line of the game's log matches regex; returns the log.
export async function waitForLogLine(page, regex, timeout = 5000) {
  try {
    await page.waitFor(
      ([source, flags]) => new RegExp(source, flags).test(window.arena.log()),
      [regex.source, regex.flags.includes('m') ? regex.flags : regex.flags + 'm'],
      { timeout, what: `a log line matching ${regex}` },
    );
  } catch (error) {
    throw new Error(`${error.message}\n${await pageReport(page)}`);
  }
  return gameLog(page);
}

export function waitForTicks(page, ticks, timeout = 10000) {
  return page.waitFor((t) => window.arena.ticks >= t, ticks, { timeout, what: `${ticks} ticks` });
}

// Keys reach the game while the canvas has the focus.
export async function focusCanvas(page) {
  const focused = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    canvas.focus();
    return document.activeElement === canvas;
  });
  if (!focused) throw new Error('the canvas does not take the focus');
}

// ---- The native side -----------------------------------------------------------

const REFERENCE_FRAMES = path.join(NATIVE_DIR, 'tests/web/native/reference_frames');

// The native game's frame: reference_frames with these words (menu SEED,
// help, level N; --lang first).
export async function nativeFrame(...words) {
  if (!existsSync(REFERENCE_FRAMES)) {
    throw new Error(
      `the native reference tool is missing: ${REFERENCE_FRAMES}\n` +
        '  build it in the native build: cmake --build --preset release --target reference_frames ' +
        '(or set ARENA_NATIVE_DIR)',
    );
  }
  const folder = mkdtempSync(path.join(os.tmpdir(), 'arena-native-frame-'));
  try {
    const file = path.join(folder, 'frame.565');
    await run(REFERENCE_FRAMES, [...words, file]);
    return readFileSync(file);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The native game's log of a session in which Escape starts level 1 and
// F12 quits, under an X server of its own.
export async function nativeLog() {
  const runDir = path.join(NATIVE_DIR, 'run');
  requireFile(path.join(runDir, 'arena'), 'the native game (build the release preset, or set ARENA_NATIVE_DIR)');
  const { stdout } = await run(path.join(SOURCE_DIR, 'tests/e2e/xvfb_run.sh'), [
    path.join(WEB_TESTS, 'native/native_log.sh'),
    runDir,
  ]);
  return stdout;
}

// The level source of the end-to-end tests in which the player stands alone
// at (320, 400), facing the portal straight ahead.
export async function portalAheadLevel() {
  const { stdout } = await run('bash', [
    '-c',
    'source "$1" && portal_ahead_level',
    'fixture',
    path.join(SOURCE_DIR, 'tests/e2e/game_fixtures.sh'),
  ]);
  return stdout;
}

export function outputFolder(name) {
  return path.join(OUTPUT_DIR, BROWSER, name);
}
