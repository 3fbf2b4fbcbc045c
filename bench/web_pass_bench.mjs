// The pass benchmark in headless Chromium: serves the web build's bench
// folder on 127.0.0.1, opens its page and prints the result line the
// program writes to the console.
//   node bench/web_pass_bench.mjs [BENCH_DIR [PASSES]]   (build/web/bench and 500 unless given)
// Exit code 1 when the program failed or gave no result.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { withChromium } from './web/browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const folder = process.argv[2] ?? path.join(root, 'build/web/bench');
const passes = Number(process.argv[3] ?? 500);
if (!Number.isInteger(passes) || passes < 1) {
  console.error('usage: node bench/web_pass_bench.mjs [BENCH_DIR [PASSES]]');
  process.exit(2);
}

// The page runs one pass per display frame, 60 a second headless; the
// start and the warm-up take a few seconds more.
const timeoutMs = 30000 + passes * 100;

const line = await withChromium(folder, { isolated: true }, async (browser, url) => {
  const page = await browser.newPage();
  const said = [];
  const result = new Promise((resolve, reject) => {
    page.on('console', (message) => {
      const text = message.text();
      said.push(text);
      if (text.startsWith('pass_bench: passes=')) resolve(text);
      else if (message.type() === 'error' && text.startsWith('pass_bench')) reject(new Error(text));
    });
    page.on('pageerror', (error) => reject(error));
    setTimeout(() => reject(new Error(`no result within ${timeoutMs} ms`)), timeoutMs).unref();
  });
  const answer = await page.goto(`${url}?passes=${passes}`);
  if (!answer.ok()) throw new Error(`${path.join(folder, 'index.html')}: ${answer.status()} (is the bench built?)`);
  if (!(await page.evaluate(() => crossOriginIsolated))) {
    throw new Error('the page is not cross-origin isolated: its clock would count in 100 us steps');
  }
  try {
    return await result;
  } catch (error) {
    for (const text of said) console.error(`  console: ${text}`);
    throw error;
  }
}).catch((error) => {
  console.error(`web_pass_bench: ${error.message ?? error}`);
  process.exit(1);
});
console.log(line);
