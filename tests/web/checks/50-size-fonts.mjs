// What a phone downloads before the game shows its first frame, and the fonts a language
// needs fetched only when its text is shown: Chinese text draws with the CJK collection,
// which an English player never downloads.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { sleep, tapNode } from '../harness.mjs';

// The first download's budget (decimal megabytes, as the figures in docs/web.md).
const kMaxRaw = 12e6;
const kMaxGzip = 5e6;
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// Every file the page fetched, with when it was asked for and the navigation's own document.
const fetched = (page) =>
  page.evaluate(() => ({
    firstFrameMs: Module.cadenceFirstFrameMs || null,
    files: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')).map((e) => ({
      name: new URL(e.name).pathname.replace(/^\/+/, '') || 'index.html',
      startTime: e.startTime,
    })),
  }));

export default async function (h) {
  await h.check('the first download fits the budget and holds no song or writing system\'s fonts', async () => {
    const { context, page } = await h.openPage();
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn in 20 s';
    // The music and the later screens' assets follow the first frame; give them time to come.
    await h.waitForLine(page, /package cadence-music arrived/, 20);
    await sleep(3);
    const { firstFrameMs, files } = await fetched(page);
    const memory = await page.evaluate(() => [Module.HEAP8.length, performance.memory ? performance.memory.usedJSHeapSize : 0]);
    console.log(`     a new player's tutorial: wasm memory ${mb(memory[0])} MB, JS heap ${mb(memory[1])} MB`);
    const errors = page.errors.slice();
    await context.close();
    if (!firstFrameMs) return 'the page did not note its first frame';
    const first = files.filter((f) => f.startTime < firstFrameMs);
    const later = files.filter((f) => f.startTime >= firstFrameMs).map((f) => f.name);
    let raw = 0;
    let gzip = 0;
    for (const { name } of first) {
      const bytes = fs.readFileSync(path.join(h.pageDir, name));
      const packed = zlib.gzipSync(bytes, { level: 9 }).length;
      raw += bytes.length;
      gzip += packed;
      console.log(`     ${name.padEnd(16)} ${mb(bytes.length).padStart(6)} MB raw ${mb(packed).padStart(6)} MB gzip`);
    }
    console.log(`     first download   ${mb(raw).padStart(6)} MB raw ${mb(gzip).padStart(6)} MB gzip; later: ${later.join(', ')}`);
    const problems = [];
    const names = first.map((f) => f.name);
    for (const needed of ['cadence.js', 'cadence.wasm', 'cadence.data']) {
      if (!names.includes(needed)) problems.push(`${needed} not in the first download`);
    }
    for (const name of names) {
      if (/^(cadence-music|cadence-later|fonts-)/.test(name)) problems.push(`${name} fetched before the first frame`);
    }
    if (!later.includes('cadence-music.data')) problems.push('the built-in music was not fetched after the first frame');
    if (later.some((n) => n.startsWith('fonts-'))) problems.push(`an English player fetched ${later.filter((n) => n.startsWith('fonts-'))}`);
    if (raw > kMaxRaw) problems.push(`first download ${mb(raw)} MB raw, budget ${mb(kMaxRaw)}`);
    if (gzip > kMaxGzip) problems.push(`first download ${mb(gzip)} MB gzip, budget ${mb(kMaxGzip)}`);
    return problems.concat(errors).join('; ') || null;
  });

  await h.check('Chinese chosen in the settings: the CJK fonts are fetched then, and again on the next visit', async () => {
    const { context, page } = await h.openPage('?skip-tutorial');
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
    await sleep(4);
    const cdp = await page.createCDPSession();
    const tap = async (nodePath) => {
      const why = await tapNode(page, cdp, nodePath, 10);
      if (why) throw new Error(why);
      await sleep(1);
    };
    const fetchedFonts = () => page.lines.filter((l) => /fetching fonts-/.test(l));
    const problems = [];
    // The daily reward's close, the settings, then the language list (each language's own name).
    await tap('SingInView/bg/Close');
    await tap('MainView/Top/Setting');
    if (fetchedFonts().length) problems.push(`the English menus fetched fonts: ${fetchedFonts()[0]}`);
    await tap('SettingView/List/Viewport/Content/Language');
    const arrived = await h.waitForLine(page, /package fonts-cjk arrived/, 60);
    if (!arrived) problems.push('the language list did not get its CJK fonts in 60 s');
    await tap('LanguageView/List/Viewport/Content/Item40');  // 简体中文
    await tap('LanguageView/Top/Close');
    await tap('SettingView/Top/Close');
    await page.screenshot({ path: h.picture('cjk-main-menu.png') });
    const firstVisit = page.lines.slice();
    const missingAfter = (lines, at) => lines.slice(lines.indexOf(at)).filter((l) => /no font for script Hani/.test(l));
    const faceAfter = (lines, at) => lines.slice(lines.indexOf(at)).some((l) => /Noto Sans CJK SC from the page's fonts-cjk/.test(l));
    if (arrived && !faceAfter(firstVisit, arrived)) problems.push('the text did not take up the CJK face once it came');
    if (arrived && missingAfter(firstVisit, arrived).length) {
      problems.push(`Chinese text without a face after its fonts came: ${missingAfter(firstVisit, arrived)[0]}`);
    }

    // The next visit starts in Chinese: only the CJK fonts are fetched, when its first text shows.
    await sleep(2);
    page.lines = [];
    await page.reload({ waitUntil: 'load' });
    const language = await h.waitForLine(page, /language \d+ \(profile \d+\)/, 20);
    const again = await h.waitForLine(page, /package fonts-cjk arrived/, 60);
    await sleep(3);
    await page.screenshot({ path: h.picture('cjk-next-visit.png') });
    // What the collection costs in memory (a figure for the notes, not a goal of this check).
    const memory = await page.evaluate(() => [Module.HEAP8.length, performance.memory ? performance.memory.usedJSHeapSize : 0]);
    console.log(`     with the CJK fonts: wasm memory ${mb(memory[0])} MB, JS heap ${mb(memory[1])} MB`);
    const lines = page.lines.slice();
    const errors = page.errors.slice();
    await context.close();
    if (arrived) console.log(`     ${arrived}`);
    if (!language || !/language 40 \(profile 40\)/.test(language)) problems.push(`the next visit is not in Chinese: ${language}`);
    if (!again) {
      problems.push('the next visit did not fetch its CJK fonts');
    } else if (!faceAfter(lines, again)) {
      problems.push('the next visit did not take up the CJK face');
    } else if (missingAfter(lines, again).length) {
      problems.push(`the next visit shows Chinese without a face: ${missingAfter(lines, again)[0]}`);
    }
    const others = lines.filter((l) => /fetching fonts-(?!cjk)/.test(l));
    if (others.length) problems.push(`the next visit fetched another writing system's fonts: ${others[0]}`);
    return problems.concat(errors).join('; ') || null;
  });

  await h.check('a package refused or cut: said on the console, the game plays on without it', async () => {
    // The music's body cut short, the CJK fonts refused.
    let cjkAsked = 0;
    const before = async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        const name = new URL(request.url()).pathname;
        if (name.endsWith('/cadence-music.data')) {
          const file = fs.readFileSync(path.join(h.pageDir, 'cadence-music.data'));
          request.respond({ status: 200, contentType: 'application/octet-stream', body: file.subarray(0, 4096) });
        } else if (name.endsWith('/fonts-cjk.data')) {
          ++cjkAsked;
          request.respond({ status: 403, body: '' });
        } else {
          request.continue();
        }
      });
    };
    const { context, page } = await h.openPage('?skip-tutorial', undefined, { prepare: before });
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
    const music = await h.waitForLine(page, /package cadence-music could not be loaded/, 20);
    await sleep(3);
    const cdp = await page.createCDPSession();
    for (const nodePath of ['SingInView/bg/Close', 'MainView/Top/Setting', 'SettingView/List/Viewport/Content/Language']) {
      // The last is the language list, which names Chinese in its own script.
      const why = await tapNode(page, cdp, nodePath, 10);
      if (why) return why;
      await sleep(1);
    }
    const fonts = await h.waitForLine(page, /fonts-cjk could not be fetched/, 20);
    // Asked for again while its text is on screen (a phone's network may come back).
    for (let t = 0; t < 150 && cjkAsked < 2; ++t) await sleep(0.1);
    const frames = await page.evaluate(async () => {
      // Frames still come: the loop is not stuck on what did not arrive.
      let n = 0;
      await new Promise((resolve) => {
        const step = () => (++n < 10 ? requestAnimationFrame(step) : resolve());
        requestAnimationFrame(step);
      });
      return n;
    });
    await page.screenshot({ path: h.picture('fonts-refused.png') });
    const lines = page.lines.slice();
    const errors = page.errors.slice();
    await context.close();
    const problems = [];
    if (!music || !/4096 bytes, its index says/.test(music)) problems.push(`the cut music was not reported: ${music}`);
    if (!lines.some((l) => /cannot load music|built-in song .* failed to (decode|open)|background music \d+ is unavailable/.test(l))) problems.push('the game did not report its music missing');
    if (!fonts) problems.push('the refused fonts were not reported');
    if (lines.filter((l) => /fonts-cjk could not be fetched/.test(l)).length > 1) problems.push('the refused fonts were reported more than once');
    if (cjkAsked < 2) problems.push(`the refused fonts were asked for ${cjkAsked} time(s), not again after a while`);
    if (frames !== 10) problems.push('the page stopped drawing');
    if (music) console.log(`     ${music}`);
    return problems.concat(errors).join('; ') || null;
  });
}
