// A new player's first minutes in a phone's browser: the boot, the profile kept over a
// reload, touch as the finger, the canvas at the capped pixel ratio, autoplay.
import path from 'node:path';
import { kDataFolder, sleep } from '../harness.mjs';

export default async function (h) {
  await h.check('a new player boots into the tutorial and draws it', async () => {
    const { context, page } = await h.openPage();
    const first = await h.waitForLine(page, /first frame drawn/, 20);
    if (!first) return 'no frame drawn in 20 s';
    console.log(`     ${first}`);
    await sleep(4);
    await page.screenshot({ path: h.picture('tutorial-start.png') });
    await context.close();
    return page.errors.length ? page.errors.join('; ') : null;
  });

  await h.check('the data folder survives a reload', async () => {
    const { context, page } = await h.openPage();
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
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
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn after the reload';
    const after = await page.evaluate(list, kDataFolder);
    await context.close();
    if (before.length === 0) return 'the first visit wrote no profile files';
    const lost = before.filter((f) => !after.includes(f));
    console.log(`     ${before.length} files kept: ${before.map((f) => path.basename(f)).join(', ')}`);
    return lost.length ? `lost after the reload: ${lost.join(', ')}` : null;
  });

  await h.check('a tap starts the tutorial song and a drag steers (pictures)', async () => {
    const { context, page } = await h.openPage();
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
    await sleep(4);
    const cdp = await page.createCDPSession();
    const touch = (type, x, y) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await touch('touchStart', 360, 1000);
    for (let i = 1; i <= 20; ++i) {
      await touch('touchMove', 360 - i * 12, 1000);
      await sleep(0.03);
    }
    await page.screenshot({ path: h.picture('tutorial-drag.png') });
    await touch('touchEnd', 120, 1000);
    await context.close();
    return page.errors.length ? page.errors.join('; ') : null;
  });

  await h.check('a 3x phone gets a canvas at twice its size in CSS pixels, no more', async () => {
    const { context, page } = await h.openPage('', { width: 360, height: 640, deviceScaleFactor: 3 });
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, c.clientWidth, c.clientHeight];
    });
    await context.close();
    console.log(`     canvas ${size[0]} x ${size[1]} for ${size[2]} x ${size[3]} CSS pixels`);
    return size[0] === 2 * size[2] && size[1] === 2 * size[3] ? null : 'the canvas is not at the capped ratio';
  });

  await h.check('autoplay plays the tutorial song to three stars', async () => {
    const { context, page } = await h.openPage('?autoplay&song=2253');
    const line = await h.waitForLine(page, /^stars=\d/, 90);
    await context.close();
    if (!line) return 'no run outcome in 90 s';
    console.log(`     ${line}`);
    return /^stars=3 .*missed=0/.test(line) ? null : `not three stars: ${line}`;
  });
}
