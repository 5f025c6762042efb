// The built page in Debian's headless Chromium (WebGL 2 on its software renderer): it loads,
// a touch on the start image starts the level, a held finger runs it, the track is drawn, the
// progress reaches IndexedDB and comes back after a reload.
//   node tests/web/BrowserTest.mjs PAGE_DIR SHOT_FILE
// Prints the figures it saw (time to the level count, frames per second) and, last,
// "N passed, N failed". Exit code 0 only when every check passed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { Serve } from './serve.mjs';

const [pageDir = 'build/web', shotFile = 'build/web-test/web-track.png'] = process.argv.slice(2);
const BROWSER = process.env.JETLINE_CHROMIUM || '/usr/bin/chromium-headless-shell';
const WIDTH = 540;
const HEIGHT = 960;
const WAIT_MS = 60000;  // a ceiling for a slow machine, never a measured figure
const SAVE_FILE = '/data/Game/game.json';

let passed = 0;
let failed = 0;
function Check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`[ok] ${what}`);
  } else {
    failed++;
    console.log(`[failed] ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

// Console lines of the page as they come, and waits for one that matches.
class ConsoleLines {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (message) => this.Add(message.text()));
    page.on('pageerror', (error) => this.Add(`[pageerror] ${error.message}`));
  }
  Add(text) {
    this.lines.push(text);
    if (process.env.JETLINE_WEB_VERBOSE) console.log(`  page: ${text}`);
    this.waiters = this.waiters.filter((w) => !w.Try(text));
  }
  Clear() {
    this.lines = [];
  }
  WaitFor(pattern, what) {
    const found = this.lines.find((line) => pattern.test(line));
    if (found) return Promise.resolve(found.match(pattern));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no console line ${pattern} (${what})`)), WAIT_MS);
      this.waiters.push({
        Try(text) {
          const match = text.match(pattern);
          if (!match) return false;
          clearTimeout(timer);
          resolve(match);
          return true;
        },
      });
    });
  }
  Errors() {
    return this.lines.filter((line) => line.startsWith('[error]') || line.startsWith('[pageerror]'));
  }
}

// Emscripten reads document.hidden when the page says its visibility changed.
async function HideAndShow(page) {
  for (const hidden of [true, false]) {
    await page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }
}

// A browser that refuses IndexedDB: a new game, the save error line, and play goes on.
async function RefusedStorage(browser, url) {
  const page = await browser.newPage();
  const log = new ConsoleLines(page);
  await page.evaluateOnNewDocument(() => {
    const refuse = () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => ({ open: refuse, deleteDatabase: refuse }) });
  });
  await page.goto(url);
  await log.WaitFor(/^\[info\] Total Levels: \d+$/, 'the page loaded without storage');
  await HideAndShow(page);
  const line = await log.WaitFor(/^\[error\] Error occurred when tryng to save data to file: (\S+)/, 'the refused store');
  Check(line[1].startsWith('/data/'), 'a refused store logs the save error line', line[0]);
  await page.touchscreen.touchStart(WIDTH / 2, Math.round(HEIGHT * 0.8));
  const start = await log.WaitFor(/^\[info\] Level started: (\d+), coins: (\d+)$/, 'play after the refused store');
  await page.touchscreen.touchEnd();
  Check(start[1] === '0', 'play goes on after a refused store', start[0]);
  await page.close();
}

// A browser without WebGL 2 gets one clear message instead of a blank canvas.
async function WithoutWebGL2(browser, url) {
  const page = await browser.newPage();
  const log = new ConsoleLines(page);
  await page.evaluateOnNewDocument(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : real.call(this, type, ...rest);
    };
  });
  await page.goto(url);
  await log.WaitFor(/^\[error\] .*WebGL 2/, 'the missing WebGL 2 reported');
  const shown = await page.evaluate(() => {
    const box = document.getElementById('message');
    return { text: box.textContent, visible: getComputedStyle(box).display !== 'none',
             canvas: getComputedStyle(document.getElementById('canvas')).display };
  });
  Check(shown.visible && /WebGL 2/.test(shown.text) && shown.canvas === 'none',
        'without WebGL 2 the page shows a message instead of the canvas', JSON.stringify(shown));
  await page.close();
}

async function Run() {
  const server = await Serve(pageDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/jetline.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jetline-chromium-'));
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    `--window-size=${WIDTH},${HEIGHT}`,
  ];
  // The sandbox needs an unprivileged user; root (containers, CI) runs without it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: BROWSER,
    headless: 'shell',
    userDataDir: profile,
    args,
    defaultViewport: { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
  });
  try {
    const page = await browser.newPage();
    const log = new ConsoleLines(page);

    const started = Date.now();
    await page.goto(url);
    const levels = await log.WaitFor(/^\[info\] Total Levels: (\d+)$/, 'the game scene loaded');
    const loadSeconds = (Date.now() - started) / 1000;
    Check(Number(levels[1]) > 0, 'the game reports its levels', levels[0]);
    console.log(`[figure] navigation to "Total Levels": ${loadSeconds.toFixed(2)} s`);

    // Touch the start image and keep the finger down: the level starts and the runner runs.
    const x = WIDTH / 2;
    const y = Math.round(HEIGHT * 0.8);
    await page.touchscreen.touchStart(x, y);
    const start = await log.WaitFor(/^\[info\] Level started: (\d+), coins: (\d+)$/, 'the touch started a level');
    Check(start[1] === '0' && start[2] === '0', 'an empty store is a new game on the first level', start[0]);

    // Frames while the finger holds, counted by the page's own frame callback.
    const fps = await page.evaluate(
      () => new Promise((resolve) => {
        let frames = 0;
        const begin = performance.now();
        function Tick(now) {
          frames++;
          if (now - begin < 3000) requestAnimationFrame(Tick);
          else resolve((frames * 1000) / (now - begin));
        }
        requestAnimationFrame(Tick);
      }));
    console.log(`[figure] frames per second at ${WIDTH}x${HEIGHT} while running: ${fps.toFixed(1)}`);
    await page.touchscreen.touchMove(x + 40, y);
    fs.mkdirSync(path.dirname(shotFile), { recursive: true });
    await page.screenshot({ path: shotFile });
    const shot = fs.statSync(shotFile).size;
    Check(shot > 20000, 'the screenshot shows a drawn frame', `${shot} bytes`);
    await page.touchscreen.touchEnd();

    // The last save reaches IndexedDB, then the page is loaded afresh.
    await page.waitForFunction(() => Module.jetlineStorage && Module.jetlineStorage.stores > 0 &&
                                     Module.jetlineStorage.idle(), { timeout: WAIT_MS });
    const saved = await page.evaluate((file) => Module.FS.readFile(file, { encoding: 'utf8' }), SAVE_FILE);
    const before = JSON.parse(saved);
    Check(Number.isInteger(before.Coins) && Number.isInteger(before.Level), 'the save holds the progress', saved);

    log.Clear();
    await page.reload();
    await log.WaitFor(/^\[info\] Total Levels: \d+$/, 'the reloaded page loaded');
    await page.touchscreen.touchStart(x, y);
    const again = await log.WaitFor(/^\[info\] Level started: (\d+), coins: (\d+)$/, 'the reloaded game started');
    await page.touchscreen.touchEnd();
    Check(Number(again[1]) === before.Level && Number(again[2]) === before.Coins,
          'the saved progress came back after the reload', `saved ${saved}, started with "${again[0]}"`);
    Check(log.Errors().length === 0, 'no error lines', log.Errors().join(' | '));

    // Hiding the page pauses the game, which saves at once.
    log.Clear();
    await HideAndShow(page);
    await log.WaitFor(/^\[info\] Pause Save$/, 'a hidden page saved');
    Check(true, 'a hidden page pauses and saves');
    await page.close();

    await RefusedStorage(browser, url);
    await WithoutWebGL2(browser, url);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

try {
  await Run();
} catch (error) {
  Check(false, 'the browser run', error.message);
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
