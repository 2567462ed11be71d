// The page's sound in a browser that keeps audio locked until a gesture, as a player's does:
// nothing plays and the song clock stands still until the first touch; then the song plays
// through, its clock held against what the browser says it played, every frame.
import { launchBrowser, sleep } from '../harness.mjs';

// A block drawn from the clock is off its beat by the clock's error: within a frame is the
// game's own rule for a block on its beat. The rules are the desktop's for its sound card:
// the clock within a few ms at the median and within a frame but for a busy machine's late
// callbacks (the worst is logged); and no drift, still within a frame at the song's end.
const kFrameMs = 1000 / 60;
const kMedianMs = 4;

export default async function (h) {
  const browser = await launchBrowser([], { gestureUnlocksAudio: true });
  try {
    await h.check('audio waits for the first touch, then the song keeps its clock to the played audio', async () => {
      const { context, page } = await h.openPage('?autoplay&song=2253', undefined, { browser });
      try {
        if (!(await h.waitForLine(page, /first frame drawn/, 30))) return 'no frame drawn in 30 s';
        if (!(await h.waitForLine(page, /audio: locked until the first touch/, 5))) return 'the audio did not start locked';
        await sleep(4);
        const before = await page.evaluate(() => {
          const a = Module.cadenceAudio;
          return a && { state: a.ctx.state, rendered: a.rendered, posted: a.posted };
        });
        if (!before) return 'no audio output in the page';
        console.log(`     locked: context ${before.state}, ${before.rendered} frames played, ${before.posted} mixed`);
        if (before.state === 'running' || before.rendered > 0) return 'audio played before any gesture';
        if (page.lines.some((l) => /^stars=/.test(l))) return 'the run ended while the audio was locked';
        await page.screenshot({ path: h.picture('audio-locked.png') });

        const cdp = await page.createCDPSession();
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 360, y: 1200, id: 1 }] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        if (!(await h.waitForLine(page, /audio: unlocked/, 5))) return 'the touch did not unlock the audio';

        const outcome = await h.waitForLine(page, /^stars=\d/, 150);
        if (!outcome) return 'no run outcome in 150 s after the touch';
        console.log(`     ${outcome}`);
        const watch = await h.waitForLine(page, /clock against the played audio/, 5);
        if (!watch) return 'the song clock was not measured';
        console.log(`     ${watch.replace(/^.*song \d+ /, '')}`);
        if (page.errors.length) return page.errors.join('; ');
        const m = /over (\d+) frames \(([\d.]+) s\): median ([\d.]+) ms, 95th ([\d.]+) ms, .* at the end ([-+\d.]+) ms/.exec(watch);
        if (!m) return `unreadable: ${watch}`;
        const [frames, seconds, median, p95, end] = m.slice(1).map(Number);
        if (seconds < 30 || frames < 30 * 20) return `measured over only ${frames} frames, ${seconds} s`;
        if (median > kMedianMs) return `the clock was ${median} ms off the played audio at the median`;
        if (p95 > kFrameMs) return `the clock was ${p95} ms off the played audio in one frame of 20`;
        if (Math.abs(end) > kFrameMs) return `the clock drifted ${end} ms off the played audio by the song's end`;
        return /^stars=3 .*missed=0/.test(outcome) ? null : `not three stars: ${outcome}`;
      } finally {
        await context.close();
      }
    });
  } finally {
    await browser.close();
  }
}
