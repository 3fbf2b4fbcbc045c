// The game's page in headless Chromium, served from the site folder on
// 127.0.0.1 as any static server would:
//   - page load to the first frame: from the navigation's start to the
//     moment window.arena.framesShown first becomes 1, in LOADS fresh browser
//     contexts (nothing cached), their median;
//   - ticks per second in the menu: window.arena.ticks read at two moments
//     SECONDS apart of the page's clock, and the deviation from the game's 20.
//   node bench/web_page_figures.mjs [SITE_DIR [LOADS [SECONDS]]]
//     (build/web/site, 5 and 10 unless given)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { median, withChromium } from './web/browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const folder = process.argv[2] ?? path.join(root, 'build/web/site');
const loads = Number(process.argv[3] ?? 5);
const seconds = Number(process.argv[4] ?? 10);
if (!Number.isInteger(loads) || loads < 1 || !(seconds > 0)) {
  console.error('usage: node bench/web_page_figures.mjs [SITE_DIR [LOADS [SECONDS]]]');
  process.exit(2);
}

// The game's tick period is 50 ms.
const TICKS_PER_SECOND = 20;
const START_TIMEOUT_MS = 30000;

// Runs before the page's scripts: the page sets window.arena, and this
// catches that moment to hear of the first frame. performance.now() counts
// from the navigation's start.
function hearFirstFrame() {
  let arena;
  Object.defineProperty(window, 'arena', {
    configurable: true,
    get: () => arena,
    set: (value) => {
      arena = value;
      value.onFrame = () => {
        if (window.firstFrameAtMs === undefined && value.framesShown === 1) {
          window.firstFrameAtMs = performance.now();
        }
      };
    },
  });
}

function watchPage(page, problems) {
  page.on('pageerror', (error) => problems.push(String(error?.message ?? error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
}

async function firstFrameMs(browser, url) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const problems = [];
    watchPage(page, problems);
    await page.addInitScript(hearFirstFrame);
    await page.goto(url);
    await page.waitForFunction(() => window.firstFrameAtMs !== undefined, null, { timeout: START_TIMEOUT_MS });
    if (problems.length > 0) throw new Error(`the page reported: ${problems.join('; ')}`);
    return await page.evaluate(() => window.firstFrameAtMs);
  } finally {
    await context.close();
  }
}

async function ticksPerSecond(browser, url) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const problems = [];
    watchPage(page, problems);
    await page.goto(url);
    await page.waitForFunction(() => window.arena?.state === 'running' && window.arena.framesShown > 0, null,
                               { timeout: START_TIMEOUT_MS });
    // Both readings inside the page, each beside its own clock reading, so
    // that no round trip to the driver falls between the two.
    const reading = await page.evaluate((ms) => new Promise((resolve) => {
      const first = { at: performance.now(), ticks: window.arena.ticks };
      setTimeout(() => {
        resolve({ first, second: { at: performance.now(), ticks: window.arena.ticks } });
      }, ms);
    }), seconds * 1000);
    const state = await page.evaluate(() => window.arena.state);
    if (state !== 'running') throw new Error(`the game is no longer running (${state})`);
    if (problems.length > 0) throw new Error(`the page reported: ${problems.join('; ')}`);
    const elapsed = (reading.second.at - reading.first.at) / 1000;
    return { ticks: reading.second.ticks - reading.first.ticks, elapsed };
  } finally {
    await context.close();
  }
}

await withChromium(folder, {}, async (browser, url) => {
  const times = [];
  for (let i = 0; i < loads; ++i) times.push(await firstFrameMs(browser, url));
  console.log(`page load to first frame, ${loads} fresh loads: median ${median(times).toFixed(1)} ms ` +
              `(each: ${times.map((t) => t.toFixed(1)).join(', ')} ms)`);

  const { ticks, elapsed } = await ticksPerSecond(browser, url);
  const rate = ticks / elapsed;
  // Rounded first, so that a hair below nothing reads +0.00, not -0.00.
  const deviation = Number(((rate - TICKS_PER_SECOND) / TICKS_PER_SECOND * 100).toFixed(2)) + 0;
  console.log(`ticks per second in the menu: ${ticks} ticks in ${elapsed.toFixed(3)} s = ${rate.toFixed(3)} ticks/s, ` +
              `${deviation >= 0 ? '+' : ''}${deviation.toFixed(2)} % from ${TICKS_PER_SECOND}`);
}).catch((error) => {
  console.error(`web_page_figures: ${error.message ?? error}`);
  process.exit(1);
});
