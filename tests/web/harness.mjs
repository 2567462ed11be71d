// What every browser check shares: the built page served on loopback, Debian's headless
// Chromium at a 720 x 1280 mobile viewport with touch, a fresh context per check (a new
// player), console lines kept, and the pass or fail line of each check.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const kDataFolder = '/home/web_user/.local/share/cadence';
export const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

const types = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves `pageDir` on 127.0.0.1 at a free port; resolves to its base URL and the server.
export async function servePage(pageDir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

// `gestureUnlocksAudio`: the browser's own rule, a page's audio locked until a gesture, as
// a player's browser has it. Otherwise audio plays at once, since autoplay has no finger.
export async function launchBrowser(extraArgs = [], { gestureUnlocksAudio = false } = {}) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           ...(gestureUnlocksAudio ? [] : ['--autoplay-policy=no-user-gesture-required']), ...extraArgs],
  });
}

export class Harness {
  constructor({ browser, base, pageDir, pictures }) {
    Object.assign(this, { browser, base, pageDir, pictures });
    this.results = [];
  }

  // A fresh browser context is a new player: no IndexedDB of an earlier check. `browser`
  // stands in for the shared one; a `context` given is the same player coming back (a new
  // tab); `prepare(page)` runs before the page loads.
  async openPage(query = '', viewport = { width: 720, height: 1280, deviceScaleFactor: 1 },
                 { base, browser, context = null, prepare } = {}) {
    context = context || (await (browser || this.browser).createBrowserContext());
    const page = await context.newPage();
    await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
    page.lines = [];
    page.errors = [];
    page.on('console', (m) => page.lines.push(m.text()));
    page.on('pageerror', (e) => page.errors.push(e.message));
    if (prepare) await prepare(page);
    await page.goto((base || this.base) + query, { waitUntil: 'load' });
    return { context, page };
  }

  async waitForLine(page, re, seconds) {
    for (let t = 0; t < seconds * 10; ++t) {
      const line = page.lines.find((l) => re.test(l));
      if (line) return line;
      await sleep(0.1);
    }
    return null;
  }

  picture(name) {
    return path.join(this.pictures, name);
  }

  // Runs one check: `body` resolves to null when it passes, else to what went wrong.
  async check(name, body) {
    const started = Date.now();
    let problem = null;
    try {
      problem = await body();
    } catch (e) {
      problem = String((e && e.stack) || e);
    }
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    this.results.push(!problem);
    console.log(`${problem ? 'FAIL' : 'ok  '} ${name} (${seconds} s)${problem ? ': ' + problem : ''}`);
  }
}

// What the game says of itself and of the node `nodePath` (Module.cadenceQuery, read-only).
export const query = (page, nodePath = '') => page.evaluate((p) => Module.cadenceQuery(p), nodePath);

// Polls the game until `test(answer)` holds; the last answer, or null when time ran out.
export async function waitForGame(page, nodePath, test, seconds) {
  for (let t = 0; t < seconds * 5; ++t) {
    const answer = await query(page, nodePath);
    if (answer && test(answer)) return answer;
    await sleep(0.2);
  }
  return null;
}

// The game's pixels (origin bottom-left, y up) as the page's CSS pixels a finger touches.
export async function toPage(page, [x, y], [width, height]) {
  const [cssWidth, cssHeight] = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.clientWidth, c.clientHeight];
  });
  return { x: (x * cssWidth) / width, y: ((height - y) * cssHeight) / height };
}

export function finger(cdp) {
  const touch = (type, x, y) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  return {
    touch,
    async tap({ x, y }) {
      await touch('touchStart', x, y);
      await sleep(0.1);
      await touch('touchEnd', x, y);
    },
    // Moves a held finger by (dx, dy) CSS pixels in steps, as a drag across the glass.
    async drag(from, dx, dy, steps = 10) {
      for (let i = 1; i <= steps; ++i) {
        await touch('touchMove', from.x + (dx * i) / steps, from.y + (dy * i) / steps);
        await sleep(0.03);
      }
      return { x: from.x + dx, y: from.y + dy };
    },
  };
}

// Taps a node of the interface once it can be tapped; null when it did, else why not.
export async function tapNode(page, cdp, nodePath, seconds) {
  const answer = await waitForGame(page, nodePath, (a) => a.node.tappable, seconds);
  if (!answer) return `${nodePath} could not be tapped in ${seconds} s: ${(await query(page, nodePath)).node.why}`;
  await finger(cdp).tap(await toPage(page, answer.node.tap, answer.screen));
  return null;
}

// tapNode with a DevTools session of its own.
export async function tapGameNode(page, nodePath, seconds) {
  const cdp = await page.createCDPSession();
  const problem = await tapNode(page, cdp, nodePath, seconds);
  await cdp.detach();
  return problem;
}
