// The browser checks of the web version, against the built page (build/web/page) served on
// loopback, in Debian's headless Chromium. Each file in checks/ adds its checks, in the order
// of their names. Exits 0 when every check passes; pictures go to build/web/pictures.
//   node tests/web/check.mjs [--figures] [PAGE_DIR] [NAME_PART]
// NAME_PART: only the files it names. --figures: the measurements of figures/ instead (whole
// songs played for their figures, too long for every test run).
import fs from 'node:fs';
import path from 'node:path';
import { Harness, launchBrowser, root, servePage } from './harness.mjs';

const args = process.argv.slice(2);
const figures = args[0] === '--figures';
if (figures) args.shift();
const pageDir = path.resolve(args[0] || path.join(root, 'build/web/page'));
const only = args[1] || '';
const pictures = path.join(path.dirname(pageDir), 'pictures');
fs.mkdirSync(pictures, { recursive: true });

const { server, base } = await servePage(pageDir);
const browser = await launchBrowser();
const h = new Harness({ browser, base, pageDir, pictures });
const folder = path.join(root, figures ? 'tests/web/figures' : 'tests/web/checks');
for (const file of fs.readdirSync(folder).filter((f) => f.endsWith('.mjs') && f.includes(only)).sort()) {
  const module = await import(path.join(folder, file));
  await module.default(h);
}
await browser.close();
server.close();
const passed = h.results.filter(Boolean).length;
console.log(`${passed} of ${h.results.length} browser checks passed; pictures in ${pictures}`);
process.exit(passed === h.results.length && passed > 0 ? 0 : 1);
