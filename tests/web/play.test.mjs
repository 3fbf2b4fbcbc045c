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
  nativeFrame,
  nextFrame,
  openGame,
  outputFolder,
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

// Moves the locked mouse dx counts sideways. The drivers make up the motion
// of a locked pointer differently: Chromium reports the step from the last
// position, Firefox the distance from where the pointer was locked (a real
// Firefox puts the pointer back there after every motion).
async function moveLockedMouse(page, pointer, dx) {
  if (page.kind === 'firefox') {
    await page.mouseMove(pointer.lockX + dx, pointer.y);
    await page.mouseMove(pointer.lockX, pointer.y);
  } else {
    pointer.x += dx;
    await page.mouseMove(pointer.x, pointer.y);
  }
}

test(`${BROWSER}: during play a click locks the pointer and the mouse turns the player as natively`, async () => {
  const page = await openWithLevel();
  try {
    const canvas = await page.box('#canvas');
    const pointer = { x: canvas.x + canvas.width / 2, y: canvas.y + canvas.height / 2 };
    pointer.lockX = pointer.x;
    await page.mouseMove(pointer.x, pointer.y);
    await page.click(pointer.x, pointer.y);
    await page.waitFor(() => document.pointerLockElement === document.getElementById('canvas'), undefined, {
      what: 'the pointer to be locked to the canvas',
    });
    // The click also fired: the shot has gone some ticks later.
    const settled = async () => {
      await waitForTicks(page, (await page.evaluate(() => window.arena.ticks)) + 10);
      return (await nextFrame(page)).pixels;
    };
    const still = await nativeFrame('--lang', 'ru', '--ticks', '1', 'level', levelFile);
    assert.equal(frameDifference(await settled(), still, 'before-turning', OUT), null);
    // Forty counts to the right turn the player forty degrees, as natively.
    await moveLockedMouse(page, pointer, 40);
    const turned = await nativeFrame('--lang', 'ru', '--ticks', '1', '--mouse', '40', 'level', levelFile);
    assert.equal(frameDifference(await settled(), turned, 'turned-right-40', OUT), null);
    await moveLockedMouse(page, pointer, -40);
    assert.equal(frameDifference(await settled(), still, 'turned-back', OUT), null);
  } finally {
    await session.browser.closePage(page);
  }
});
