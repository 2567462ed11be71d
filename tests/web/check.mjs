// The browser checks of the web version, against the built page (build/web/page) served on
// loopback by this script, in Debian's headless Chromium at a 720 x 1280 mobile viewport with
// touch. Exits 0 when every check passes; pictures go to build/web/pictures.
//   node tests/web/check.mjs [PAGE_DIR]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.resolve(process.argv[2] || path.join(root, 'build/web/page'));
const pictures = path.join(path.dirname(pageDir), 'pictures');
fs.mkdirSync(pictures, { recursive: true });
const kDataFolder = '/home/web_user/.local/share/cadence';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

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
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  // Autoplay has no finger to unlock the audio with, as a player's first touch does.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
const results = [];

// A fresh browser context is a new player: no IndexedDB of an earlier check.
async function openPage(query = '', viewport = { width: 720, height: 1280, deviceScaleFactor: 1 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(base + query, { waitUntil: 'load' });
  return { context, page };
}
async function waitForLine(page, re, seconds) {
  for (let t = 0; t < seconds * 10; ++t) {
    const line = page.lines.find((l) => re.test(l));
    if (line) return line;
    await sleep(0.1);
  }
  return null;
}
async function check(name, body) {
  const started = Date.now();
  let problem = null;
  try {
    problem = await body();
  } catch (e) {
    problem = String(e && e.stack || e);
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  results.push(!problem);
  console.log(`${problem ? 'FAIL' : 'ok  '} ${name} (${seconds} s)${problem ? ': ' + problem : ''}`);
}

await check('a new player boots into the tutorial and draws it', async () => {
  const { context, page } = await openPage();
  const first = await waitForLine(page, /first frame drawn/, 20);
  if (!first) return 'no frame drawn in 20 s';
  console.log(`     ${first}`);
  await sleep(4);
  await page.screenshot({ path: path.join(pictures, 'tutorial-start.png') });
  await context.close();
  return page.errors.length ? page.errors.join('; ') : null;
});

await check('the data folder survives a reload', async () => {
  const { context, page } = await openPage();
  if (!(await waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
  await sleep(3);
  const list = (folder) => {
    const out = [];
    const walk = (dir) => {
      for (const name of Module.FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        if (Module.FS.isDir(Module.FS.stat(p).mode)) walk(p);
        else out.push(p);
      }
    };
    walk(folder);
    return out;
  };
  const before = (await page.evaluate(list, kDataFolder)).filter((f) => f.endsWith('.json') || f.endsWith('.sqlite'));
  await page.evaluate(() => new Promise((r) => Module.FS.syncfs(false, r)));
  page.lines = [];
  await page.reload({ waitUntil: 'load' });
  if (!(await waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn after the reload';
  const after = await page.evaluate(list, kDataFolder);
  await context.close();
  if (before.length === 0) return 'the first visit wrote no profile files';
  const lost = before.filter((f) => !after.includes(f));
  console.log(`     ${before.length} files kept: ${before.map((f) => path.basename(f)).join(', ')}`);
  return lost.length ? `lost after the reload: ${lost.join(', ')}` : null;
});

await check('a tap starts the tutorial song and a drag steers (pictures)', async () => {
  const { context, page } = await openPage();
  if (!(await waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
  await sleep(4);
  const cdp = await page.createCDPSession();
  const touch = (type, x, y) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await touch('touchStart', 360, 1000);
  for (let i = 1; i <= 20; ++i) {
    await touch('touchMove', 360 - i * 12, 1000);
    await sleep(0.03);
  }
  await page.screenshot({ path: path.join(pictures, 'tutorial-drag.png') });
  await touch('touchEnd', 120, 1000);
  await context.close();
  return page.errors.length ? page.errors.join('; ') : null;
});

await check('a 3x phone gets a canvas at twice its size in CSS pixels, no more', async () => {
  const { context, page } = await openPage('', { width: 360, height: 640, deviceScaleFactor: 3 });
  if (!(await waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  await context.close();
  console.log(`     canvas ${size[0]} x ${size[1]} for ${size[2]} x ${size[3]} CSS pixels`);
  return size[0] === 2 * size[2] && size[1] === 2 * size[3] ? null : 'the canvas is not at the capped ratio';
});

await check('autoplay plays the tutorial song to three stars', async () => {
  const { context, page } = await openPage('?autoplay&song=2253');
  const line = await waitForLine(page, /^stars=\d/, 90);
  await context.close();
  if (!line) return 'no run outcome in 90 s';
  console.log(`     ${line}`);
  return /^stars=3 .*missed=0/.test(line) ? null : `not three stars: ${line}`;
});

await browser.close();
server.close();
const passed = results.filter(Boolean).length;
console.log(`${passed} of ${results.length} browser checks passed; pictures in ${pictures}`);
process.exit(passed === results.length ? 0 : 1);
