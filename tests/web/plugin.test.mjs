// The bot plug-in chosen on the page is the one that plays, and a file that
// is no plug-in is refused with a message while the game goes on.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { frameDifference } from './lib/frames.mjs';
import {
  BROWSER,
  NO_BOT_MOVE,
  STILL_BOT,
  focusCanvas,
  gameLog,
  nextFrame,
  openGame,
  outputFolder,
  pageReport,
  requireFile,
  startSession,
  waitForLogLine,
  waitForRunning,
  waitForTicks,
} from './lib/game.mjs';

let session;
let fixtures;
before(async () => {
  requireFile(STILL_BOT, 'the tests\' plug-in still_bot.wasm (built by the web build)');
  requireFile(NO_BOT_MOVE, 'the tests\' module without bot_move, no_bot_move.wasm (built by the web build)');
  session = await startSession();
  fixtures = mkdtempSync(path.join(os.tmpdir(), 'arena-web-plugin-'));
});
after(async () => {
  await session?.close();
  if (fixtures) rmSync(fixtures, { recursive: true, force: true });
});

const OUT = outputFolder('plugin');
// Ticks between the two views of the level: two and a half seconds.
const WATCHED_TICKS = 50;

// Starts the shipped level 1 from the menu (its bot stands far from the
// player, out of its reach, so only its plug-in moves it) and returns two
// views WATCHED_TICKS apart, the player never touched.
async function viewsOfLevelOne(page) {
  await focusCanvas(page);
  await page.press('Escape');
  await waitForLogLine(page, /^debug, where\? level=1, x=70, y=240$/);
  // The heading lines are drawn once a tick has worked them out.
  await waitForTicks(page, (await page.evaluate(() => window.arena.ticks)) + 2);
  const first = await nextFrame(page);
  await waitForTicks(page, first.ticks + WATCHED_TICKS);
  const second = await nextFrame(page);
  return [first.pixels, second.pixels];
}

test(`${BROWSER}: the plug-in chosen on the page is the one that plays`, async () => {
  // The sample plug-in walks the bot: the view changes (so the views can
  // show a bot that moves).
  let page = await openGame(session, { lang: 'ru' });
  try {
    const [first, second] = await viewsOfLevelOne(page);
    assert.notEqual(frameDifference(second, first, 'rovbot-moves', OUT, ['later', 'earlier']), null, 'the sample plug-in left the bot still');
  } finally {
    await session.browser.closePage(page);
  }

  page = await openGame(session, { lang: 'ru' });
  try {
    await page.chooseFile('#plugin-file', STILL_BOT);
    await waitForLogLine(page, /^bot plug-in: \/plugins\/still_bot\.wasm$/);
    await waitForRunning(page);
    const [first, second] = await viewsOfLevelOne(page);
    assert.equal(frameDifference(second, first, 'still-bot', OUT, ['later', 'earlier']), null, 'the bot moved under still_bot.wasm');
  } finally {
    await session.browser.closePage(page);
  }
});

test(`${BROWSER}: a file that is no plug-in is refused and the game goes on`, async () => {
  const notes = path.join(fixtures, 'notes.wasm');
  writeFileSync(notes, 'These are notes, not a WebAssembly module.\n');
  for (const [file, what] of [
    [notes, 'a text file named .wasm'],
    [NO_BOT_MOVE, 'a WebAssembly module without bot_move'],
  ]) {
    const page = await openGame(session, { lang: 'en' });
    try {
      const logBefore = await gameLog(page);
      const ticksBefore = await page.evaluate(() => window.arena.ticks);
      await page.chooseFile('#plugin-file', file);
      const name = path.basename(file);
      await page.waitFor((n) => document.getElementById('message').textContent.includes(n), name, {
        what: `a message naming ${name} (${what})`,
      }).catch(async (error) => {
        throw new Error(`${error.message}\n${await pageReport(page)}`);
      });
      // The game that ran goes on, with the sample plug-in.
      assert.equal(await page.evaluate(() => window.arena.state), 'running', await pageReport(page));
      await waitForTicks(page, ticksBefore + 10);
      const log = await gameLog(page);
      assert.ok(log.startsWith(logBefore), `${what}: the log is another game's:\n${log}`);
      assert.ok(log.split('\n').includes('bot plug-in: /rovbot.wasm'), `${what}:\n${log}`);
      assert.ok(!log.includes(name), `${what}: the running game's log names it:\n${log}`);
    } finally {
      await session.browser.closePage(page);
    }
  }
});
