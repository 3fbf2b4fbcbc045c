// Playing in the browser: a level file chosen on the page is played, held
// Up walks the player through its portal, and under pointer lock the mouse
// turns the player.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { frameDifference } from './lib/frames.mjs';
import {
  BROWSER,
  focusCanvas,
  nextFrame,
  openGame,
  outputFolder,
  pageReport,
  portalAheadLevel,
  startSession,
  waitForLogLine,
  waitForRunning,
  waitForTicks,
} from './lib/game.mjs';

let session;
let fixtures;
let levelFile;
before(async () => {
  session = await startSession();
  fixtures = mkdtempSync(path.join(os.tmpdir(), 'arena-web-play-'));
  // Named level1.txt it takes the place of level 1, as with --level FILE.
  levelFile = path.join(fixtures, 'level1.txt');
  writeFileSync(levelFile, await portalAheadLevel());
});
after(async () => {
  await session?.close();
  if (fixtures) rmSync(fixtures, { recursive: true, force: true });
});

const OUT = outputFolder('play');

// The page with the level file chosen; resolves once that level is played.
async function openWithLevel() {
  const page = await openGame(session, { lang: 'ru' });
  await page.chooseFile('#level-file', levelFile);
  // The shipped level 1 starts the player elsewhere (70, 240).
  await waitForLogLine(page, /^debug, where\? level=1, x=320, y=400$/);
  await waitForRunning(page);
  return page;
}

test(`${BROWSER}: holding Up walks the player of a chosen level through its portal`, async () => {
  const page = await openWithLevel();
  try {
    await focusCanvas(page);
    await page.keyDown('ArrowUp');
    // Ten pixels a tick from y 400 to the portal's bottom edge.
    const log = await waitForLogLine(page, /^debug, end level=1, /, 10000);
    await page.keyUp('ArrowUp');
    assert.ok(log.split('\n').includes('debug, end level=1, x=320, y=160'), `the level ended elsewhere:\n${log}`);
  } finally {
    await session.browser.closePage(page);
  }
});

test(`${BROWSER}: during play a click locks the pointer and the mouse turns the player`, async () => {
  const page = await openWithLevel();
  try {
    const canvas = await page.box('#canvas');
    const cx = canvas.x + canvas.width / 2;
    const cy = canvas.y + canvas.height / 2;
    await page.mouseMove(cx, cy);
    await page.click(cx, cy);
    await page.waitFor(() => document.pointerLockElement === document.getElementById('canvas'), undefined, {
      what: 'the pointer to be locked to the canvas',
    });
    // The click also fired: let the shot go before the view is taken.
    await waitForTicks(page, (await page.evaluate(() => window.arena.ticks)) + 10);
    const still = (await nextFrame(page)).pixels;
    await page.mouseMove(cx + 40, cy, 4);
    await waitForTicks(page, (await page.evaluate(() => window.arena.ticks)) + 2);
    const turned = (await nextFrame(page)).pixels;
    assert.notEqual(frameDifference(turned, still, 'turned', OUT), null, 'the view did not turn with the mouse');
    // The same motion back turns the player back to the view it had.
    await page.mouseMove(cx, cy, 4);
    await waitForTicks(page, (await page.evaluate(() => window.arena.ticks)) + 2);
    const back = (await nextFrame(page)).pixels;
    assert.equal(frameDifference(back, still, 'turned-back', OUT), null, await pageReport(page));
  } finally {
    await session.browser.closePage(page);
  }
});
