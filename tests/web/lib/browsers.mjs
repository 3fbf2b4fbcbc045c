// The installed browsers, driven from Node: Chromium through playwright-core,
// Firefox ESR through puppeteer-core (WebDriver BiDi). Neither package ever
// downloads a browser. Both are wrapped in one small page API, so that a
// test reads the same in either browser.
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

const CHROMIUM = process.env.ARENA_CHROMIUM ?? '/usr/bin/chromium';
const FIREFOX = process.env.ARENA_FIREFOX ?? '/usr/bin/firefox-esr';

const CHROMIUM_FLAGS = [
  '--headless=new',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-dev-shm-usage',
  // A page in the background would have its timers slowed to 1 Hz.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];

export const BROWSERS = ['chromium', 'firefox'];

// Polls fn (run in the page with arg) until it returns a truthy value;
// resolves to that value. On timeout rejects with what and the last value.
async function pollPage(evaluate, fn, arg, { timeout = 5000, interval = 25, what = 'a condition' } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await evaluate(fn, arg);
    if (last) return last;
    if (Date.now() > deadline) {
      throw new Error(`timed out after ${timeout} ms waiting for ${what} (last: ${JSON.stringify(last)})`);
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

// One page in one browser: the calls the tests need, the same in both.
class Page {
  constructor(kind, page) {
    this.kind = kind;
    this.page = page;
    this.consoleLines = [];
    this.pageErrors = [];
    page.on('console', (message) => this.consoleLines.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => this.pageErrors.push(String(error?.message ?? error)));
  }

  // A script run in every document before the page's own scripts.
  async beforeScripts(fn, arg) {
    if (this.kind === 'chromium') await this.page.addInitScript(fn, arg);
    else await this.page.evaluateOnNewDocument(fn, arg);
  }

  async goto(url) {
    await this.page.goto(url, { waitUntil: 'load' });
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  waitFor(fn, arg, options) {
    return pollPage((f, a) => this.page.evaluate(f, a), fn, arg, options);
  }

  keyDown(key) {
    return this.page.keyboard.down(key);
  }

  keyUp(key) {
    return this.page.keyboard.up(key);
  }

  async press(key) {
    await this.page.keyboard.down(key);
    await this.page.keyboard.up(key);
  }

  mouseMove(x, y, steps = 1) {
    return this.page.mouse.move(x, y, { steps });
  }

  // A click at (x, y) of the page's viewport.
  click(x, y) {
    return this.page.mouse.click(x, y);
  }

  // Where an element is in the viewport: { x, y, width, height }.
  async box(selector) {
    const box = await this.evaluate((sel) => {
      const element = document.querySelector(sel);
      if (!element) return null;
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    }, selector);
    if (!box) throw new Error(`no element ${selector} on the page`);
    return box;
  }

  // Chooses file (a path) in the file input selector, as a player would
  // through the file chooser.
  async chooseFile(selector, file) {
    if (this.kind === 'chromium') {
      await this.page.setInputFiles(selector, file);
    } else {
      const input = await this.page.$(selector);
      if (!input) throw new Error(`no element ${selector} on the page`);
      await input.uploadFile(file);
    }
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }
}

// A launched browser; newPage() gives a fresh page (its own context in
// Chromium); close() ends it.
class Browser {
  constructor(kind, browser) {
    this.kind = kind;
    this.browser = browser;
    this.contexts = [];
  }

  async newPage({ width = 900, height = 700 } = {}) {
    if (this.kind === 'chromium') {
      const context = await this.browser.newContext({ viewport: { width, height } });
      this.contexts.push(context);
      return new Page(this.kind, await context.newPage());
    }
    const page = await this.browser.newPage();
    await page.setViewport({ width, height });
    return new Page(this.kind, page);
  }

  async closePage(page) {
    if (this.kind === 'chromium') await page.page.context().close();
    else await page.page.close();
  }

  async close() {
    await this.browser.close().catch(() => {});
  }
}

// The installed Chromium, headless, as playwright drives it (the benchmarks
// use it so too). playwright gives the browser a fresh profile of its own.
export function launchChromium() {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_FLAGS, headless: true });
}

export async function launch(kind) {
  if (kind === 'chromium') return new Browser(kind, await launchChromium());
  if (kind === 'firefox') {
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      headless: true,
      extraPrefsFirefox: {
        // Timers of a page that is not in front would be slowed.
        'dom.min_background_timeout_value': 4,
        'dom.timeout.enable_budget_timer_throttling': false,
      },
    });
    return new Browser(kind, browser);
  }
  throw new Error(`unknown browser ${kind}`);
}
