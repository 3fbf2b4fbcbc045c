// What the web figures share with the browser tests: their static file
// server on 127.0.0.1 and their headless Chromium, with the drivers the
// tests install (tests/web/install.sh).
import { serveFolder } from '../../tests/web/serve.mjs';
import { launchChromium } from '../../tests/web/lib/browsers.mjs';

// isolated: the page is cross-origin isolated, where Chromium's
// performance.now() counts in steps of a few microseconds instead of 100
// (the pass benchmark needs them; the game's own site is served as any
// static server would).
const ISOLATED = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// Runs body with a Chromium and a server of folder, closing both whatever
// happens.
export async function withChromium(folder, { isolated = false } = {}, body) {
  const site = await serveFolder(folder, 0, isolated ? ISOLATED : {});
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
