// One finger steers: a touch drag across the screen moves the weapon. Keeps a screenshot
// before and after the drag, and fails when the page reports an error.
//   node tests/web/drag.mjs URL OUT_PREFIX
import puppeteer from 'puppeteer-core';

const [url, out] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
let ok = true;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 720, height: 1280, isMobile: true, hasTouch: true });
  page.on('pageerror', (e) => { ok = false; console.log(`page error: ${e.message}`); });
  page.on('console', (m) => { if (/pointer|weapon|E \[/.test(m.text())) console.log(m.text()); });
  await page.goto(url, { waitUntil: 'load' });
  await sleep(6);
  await page.screenshot({ path: `${out}-before.png` });
  const cdp = await page.createCDPSession();
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  await touch('touchStart', 360, 1000);
  for (let i = 1; i <= 20; ++i) {
    await touch('touchMove', 360 - i * 12, 1000);
    await sleep(0.03);
  }
  await page.screenshot({ path: `${out}-during.png` });
  await touch('touchEnd', 120, 1000);
} finally {
  await browser.close();
}
process.exit(ok ? 0 : 1);
