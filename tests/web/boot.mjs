// Opens the page in Debian's headless Chromium at a phone's size, prints the page's console,
// and keeps a screenshot once the game has drawn.
//   node tests/web/boot.mjs URL SCREENSHOT [SECONDS]
import puppeteer from 'puppeteer-core';

const [url, shot, seconds = '8'] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 720, height: 1280, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on('console', (m) => console.log(`console ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => { failed = true; console.log(`page error: ${e.message}`); });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await new Promise((r) => setTimeout(r, Number(seconds) * 1000));
  await page.screenshot({ path: shot });
  console.log(`screenshot ${shot} after ${((Date.now() - started) / 1000).toFixed(1)} s`);
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
