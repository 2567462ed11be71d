// A run's frame and memory in the browser: song 2211 played by autoplay, with the song in the
// player's cache as after a purchase. Records the game step (the game's own summary), the
// browser's frame intervals (requestAnimationFrame) and the peak of the JS heap plus the wasm
// memory, in frame-memory.json beside the pictures. Fails only on the memory goal (and on a
// run that does not end); the times are figures, not limits.
import fs from 'node:fs';
import path from 'node:path';
import { kDataFolder, root, sleep } from '../harness.mjs';

const kSong = 2211;
const kMemoryGoalMb = 150;
const kSongFile = path.join(root, 'build/default/gen/cdn/mp3', `${kSong}.mp3`);

function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : 0;
}

// Every animation frame's time, from before the game's first.
function recordFrames() {
  window.__frameTimes = [];
  const tick = (t) => {
    window.__frameTimes.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

export default async function (h) {
  await h.check(`a run of song ${kSong}: the frame figures, and the JS heap plus wasm memory within ${kMemoryGoalMb} MB`, async () => {
    if (!fs.existsSync(kSongFile)) return `no ${kSongFile}: the desktop build makes it`;
    const context = await h.browser.createBrowserContext();
    try {
      // A first visit puts the song in the cache, as its download would.
      let { page } = await h.openPage('', undefined, { context });
      if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
      const bytes = fs.readFileSync(kSongFile).toString('base64');
      const cached = await page.evaluate(async (folder, song, base64) => {
        const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        Module.FS.mkdirTree(folder + '/mp3');
        Module.FS.writeFile(`${folder}/mp3/${song}.mp3`, data);
        return Promise.race([Module.cadenceSavesCommitted(), new Promise((r) => setTimeout(() => r(false), 10000))]);
      }, kDataFolder, kSong, bytes);
      if (!cached) return 'the song never reached IndexedDB';
      await page.close();

      ({ page } = await h.openPage(`?autoplay&song=${kSong}&skip-tutorial`, undefined, { context, prepare: (p) => p.evaluateOnNewDocument(recordFrames) }));
      const cdp = await page.createCDPSession();
      await cdp.send('Performance.enable');
      if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';

      // Memory sampled twice a second until the run's summary.
      let peak = { js: 0, wasm: 0, total: 0 };
      let outcome = null;
      let shot = false;
      const started = Date.now();
      while (!(outcome = page.lines.find((l) => /^stars=\d/.test(l))) && Date.now() - started < 400000) {
        const { metrics } = await cdp.send('Performance.getMetrics');
        const js = metrics.find((m) => m.name === 'JSHeapTotalSize').value;
        const wasm = await page.evaluate(() => (Module.asm && Module.asm.memory ? Module.asm.memory.buffer.byteLength : 0));
        if (js + wasm > peak.total) peak = { js, wasm, total: js + wasm };
        if (!shot && Date.now() - started > 30000) {
          await page.screenshot({ path: h.picture(`run-${kSong}.png`) });
          shot = true;
        }
        await sleep(0.5);
      }
      await sleep(0.5);
      const summary = page.lines.find((l) => /run frames: \d+; game step/.test(l)) || '';
      const times = await page.evaluate(() => window.__frameTimes);
      // The page's files (the data package, the fonts, the song) live in typed arrays, which
      // neither figure above counts.
      const files = await page.evaluate(() => {
        let total = 0;
        const walk = (dir) => {
          for (const name of Module.FS.readdir(dir)) {
            if (name === '.' || name === '..') continue;
            const p = dir === '/' ? '/' + name : dir + '/' + name;
            if (p === '/dev' || p === '/proc') continue;
            const stat = Module.FS.stat(p);
            if (Module.FS.isDir(stat.mode)) walk(p);
            else total += stat.size;
          }
        };
        walk('/');
        return total;
      });
      if (!outcome) return `the run of song ${kSong} did not end`;

      // The frames of the run: from the game's first until the outcome, the boot left out.
      const intervals = [];
      for (let i = 1; i < times.length; ++i) intervals.push(times[i] - times[i - 1]);
      const run = intervals.slice(Math.min(120, intervals.length >> 2)).sort((a, b) => a - b);
      const step = /game step ([\d.]+) us on average, ([\d.]+) us at most/.exec(summary);
      const draw = /drawing ([\d.]+) ms/.exec(summary);
      const mb = (b) => Math.round((b / 1048576) * 10) / 10;
      const figures = {
        song: kSong,
        outcome,
        gameStepUsMean: step ? Number(step[1]) : null,
        gameStepUsMax: step ? Number(step[2]) : null,
        drawMsMean: draw ? Number(draw[1]) : null,
        frames: run.length,
        frameMsMedian: Math.round(percentile(run, 0.5) * 10) / 10,
        frameMsP95: Math.round(percentile(run, 0.95) * 10) / 10,
        frameMsMax: Math.round((run[run.length - 1] || 0) * 10) / 10,
        framesOver25Ms: run.filter((t) => t > 25).length,
        peakJsHeapMb: mb(peak.js),
        peakWasmMb: mb(peak.wasm),
        peakTotalMb: mb(peak.total),
        filesInMemoryMb: mb(files),
        loadAverage: fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' '),
      };
      fs.writeFileSync(path.join(path.dirname(h.pictures), 'frame-memory.json'), JSON.stringify(figures, null, 2) + '\n');
      console.log(`     ${outcome}`);
      console.log(`     ${summary.replace(/^.*\[app\] /, '')}`);
      console.log(`     frames ${figures.frameMsMedian} ms median, ${figures.frameMsP95} ms p95, ${figures.frameMsMax} ms at most, ` +
                  `${figures.framesOver25Ms} of ${figures.frames} over 25 ms; peak JS heap ${figures.peakJsHeapMb} MB + ` +
                  `wasm ${figures.peakWasmMb} MB = ${figures.peakTotalMb} MB, files in memory ${figures.filesInMemoryMb} MB ` +
                  `(load ${figures.loadAverage})`);
      if (page.errors.length) return page.errors.join('; ');
      return figures.peakTotalMb <= kMemoryGoalMb ? null : `peak ${figures.peakTotalMb} MB, above the goal of ${kMemoryGoalMb} MB`;
    } finally {
      await context.close();
    }
  });
}
