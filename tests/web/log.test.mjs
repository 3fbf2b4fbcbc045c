// The web build's log is the native game's: a session in which Escape
// starts level 1 and F12 quits writes the same lines in the same order.
// Lines that name files or say what the start chose (the plug-in, the
// settings, the language) are compared by their form only: they name other
// paths, and the browser's language is not the desktop's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  BROWSER,
  focusCanvas,
  gameLog,
  nativeLog,
  openGame,
  pageReport,
  startSession,
  waitForLogLine,
} from './lib/game.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

const CHOICES = [
  [/^bot plug-in: .+$/, 'bot plug-in: <file>'],
  [/^settings[:,] .+$/, 'settings: <what the settings gave>'],
  [/^language: (ru|en) \(.+\)$/, 'language: <ru or en> (<why>)'],
];

function normalised(log) {
  return log
    .replace(/\r\n/g, '\n')
    .trimEnd()
    .split('\n')
    .map((line) => {
      for (const [form, name] of CHOICES) if (form.test(line)) return name;
      return line;
    });
}

test(`${BROWSER}: Escape starts level 1 and F12 ends the game, logged as the native game logs it`, async () => {
  const native = await nativeLog();
  const page = await openGame(session);
  try {
    await focusCanvas(page);
    await page.press('Escape');
    await waitForLogLine(page, /^debug, where\? level=1, /);
    assert.equal(await page.evaluate(() => window.arena.state), 'running');
    await page.press('F12');
    await page.waitFor(() => window.arena.state !== 'running', undefined, { what: 'the game to end' });
    const ended = await page.evaluate(() => ({
      state: window.arena.state,
      shown: !document.getElementById('ended').hidden,
    }));
    assert.deepEqual(ended, { state: 'ended', shown: true }, await pageReport(page));

    const web = await gameLog(page);
    assert.deepEqual(normalised(web), normalised(native), `web log:\n${web}\nnative log:\n${native}`);
    // The sample plug-in is the one beside the game.
    assert.ok(web.split('\n').includes('bot plug-in: /rovbot.wasm'), `web log:\n${web}`);
  } finally {
    await session.browser.closePage(page);
  }
});
