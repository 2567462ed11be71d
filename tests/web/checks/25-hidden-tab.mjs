// A hidden tab pauses the run: another tab brought to the front hides the game's page (its
// visibilityState turns hidden in headless Chromium too), the game pauses while hidden, and
// after the player's Continue the song plays on in time to the end.
import { sleep, tapGameNode } from '../harness.mjs';


export default async function (h) {
  await h.check('a hidden tab pauses the run, which resumes in time after Continue', async () => {
    const { context, page } = await h.openPage('?autoplay&song=2253');
    try {
      if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
      await sleep(12);  // into the song
      const other = await context.newPage();
      await other.bringToFront();
      const paused = await h.waitForLine(page, /paused \(hidden/, 5);
      if (!paused) return 'no pause while the tab was hidden';
      if (!/in Pause$/.test(paused)) return `hidden outside a run, or not paused: ${paused}`;
      const hidden = await page.evaluate(() => document.visibilityState);
      await sleep(3);
      await page.bringToFront();
      const back = await h.waitForLine(page, /back in front/, 5);
      if (!back) return 'no resume when the tab came back';
      if (!/in Pause$/.test(back)) return `the run did not wait for the player: ${back}`;
      await sleep(1);
      await page.screenshot({ path: h.picture('run-paused.png') });
      await other.close();
      const tapped = await tapGameNode(page, 'GameRunView/PauseWind/Continue', 5);
      if (tapped) return tapped;
      const outcome = await h.waitForLine(page, /^stars=\d/, 90);
      console.log(`     ${hidden} while hidden; ${outcome}`);
      if (!outcome) return 'the run never ended after Continue';
      // Every block is struck: the song and the blocks stopped together and went on together.
      if (!/^stars=3 .*missed=0/.test(outcome)) return `the resumed run was not played in time: ${outcome}`;
      return page.errors.length ? page.errors.join('; ') : null;
    } finally {
      await context.close();
    }
  });
}
