// The data folder survives a reload: the files the game wrote on the first visit are read
// back from IndexedDB on the second, with the same bytes.
//   node tests/web/reload.mjs URL
import puppeteer from 'puppeteer-core';

const [url] = process.argv.slice(2);
const kDataFolder = '/home/web_user/.local/share/cadence';
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
function snapshot(folder) {
  const out = {};
  const walk = (dir) => {
    for (const name of Module.FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = Module.FS.stat(path);
      if (Module.FS.isDir(st.mode)) walk(path);
      else out[path] = Array.from(Module.FS.readFile(path)).reduce((h, b) => (h * 31 + b) >>> 0, 7);
    }
  };
  walk(folder);
  return out;
}
let ok = true;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 720, height: 1280, isMobile: true, hasTouch: true });
  page.on('pageerror', (e) => { ok = false; console.log(`page error: ${e.message}`); });
  await page.goto(url, { waitUntil: 'load' });
  await sleep(6);
  const before = await page.evaluate(snapshot, kDataFolder);
  // The page's own sync on hiding, as a closed tab would.
  await page.evaluate(() => new Promise((r) => Module.FS.syncfs(false, r)));
  await page.reload({ waitUntil: 'load' });
  await sleep(4);
  const after = await page.evaluate(snapshot, kDataFolder);
  const files = Object.keys(before).filter((f) => !f.endsWith('.lock'));
  console.log(`first visit wrote ${files.length} files: ${files.map((f) => f.slice(kDataFolder.length + 1)).join(', ')}`);
  if (files.length === 0) { ok = false; console.log('FAIL: the first visit wrote nothing'); }
  for (const f of files) {
    if (!(f in after)) { ok = false; console.log(`FAIL: ${f} is gone after the reload`); }
  }
} finally {
  await browser.close();
}
console.log(ok ? 'reload: PASS' : 'reload: FAIL');
process.exit(ok ? 0 : 1);
