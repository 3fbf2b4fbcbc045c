// The web build draws what the native game draws: the menu's very first
// frame for a given clock, the help page as F1 shows it, and a level's
// first view, read back from the canvas, equal the native frames pixel for
// pixel. ARENA_BROWSER picks the browser (chromium or firefox).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { frameDifference } from './lib/frames.mjs';
import {
  BROWSER,
  caughtFrame,
  focusCanvas,
  nativeFrame,
  nextFrame,
  openGame,
  outputFolder,
  startSession,
} from './lib/game.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

const OUT = outputFolder('frames');

// The first frame is drawn as the game starts: no tick has run yet.
async function firstFrame(params) {
  const page = await openGame(session, params);
  try {
    const frame = await caughtFrame(page, 1);
    assert.equal(frame.ticks, 0, `frame 1 was drawn after ${frame.ticks} ticks`);
    return frame.pixels;
  } finally {
    await session.browser.closePage(page);
  }
}

test(`${BROWSER}: the menu's first frame is the native one for the same clock`, async () => {
  // Two clocks: the dots must follow the clock, not merely match once.
  for (const seed of [2008, 777001]) {
    const web = await firstFrame({ lang: 'ru', seed });
    const native = await nativeFrame('--lang', 'ru', 'menu', String(seed));
    assert.equal(frameDifference(web, native, `menu-seed${seed}`, OUT), null);
  }
});

test(`${BROWSER}: F1 in the menu shows the native help page`, async () => {
  for (const lang of ['en', 'ru']) {
    const page = await openGame(session, { lang });
    try {
      const native = await nativeFrame('--lang', lang, 'help');
      await focusCanvas(page);
      await page.press('F1');
      // The key is handled in the pass that follows it; a few frames on,
      // the page must be there and stay.
      let difference = 'no frame';
      const deadline = Date.now() + 3000;
      while (difference !== null && Date.now() < deadline) {
        difference = frameDifference((await nextFrame(page)).pixels, native, `help-${lang}`, OUT);
      }
      assert.equal(difference, null);
    } finally {
      await session.browser.closePage(page);
    }
  }
});

test(`${BROWSER}: a level's first view is the native one (?level=N as --level N; 0 a new game's page)`, async () => {
  for (const level of [0, 1, 7]) {
    const web = await firstFrame({ lang: 'ru', level });
    const native = await nativeFrame('--lang', 'ru', 'level', String(level));
    assert.equal(frameDifference(web, native, `level${level}`, OUT), null);
  }
});
