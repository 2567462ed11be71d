// A new player's first minutes in a phone's browser: the boot, touch as the finger, the canvas
// at the capped pixel ratio, and the tutorial played through by autoplay to the ore mine and
// the results, with the coins and the tutorial kept over a reload. What the game shows is read
// back through the page's read-only Module.cadenceQuery (harness.mjs's helpers).
import { finger, kDataFolder, query, sleep, tapNode, toPage, waitForGame } from '../harness.mjs';

const readProfile = (page) =>
  page.evaluate((folder) => {
    const files = [];
    const walk = (dir) => {
      for (const name of Module.FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        if (Module.FS.isDir(Module.FS.stat(p).mode)) walk(p);
        else if (p.endsWith('.json') || p.endsWith('.sqlite')) files.push(p);
      }
    };
    walk(folder);
    const user = JSON.parse(Module.FS.readFile(folder + '/json/userData.json', { encoding: 'utf8' }));
    return { files, coins: user.goldCount, tutorial: user.FirstLogic };
  }, kDataFolder);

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

  await h.check('a touch starts the tutorial song and the weapon follows the finger', async () => {
    const { context, page } = await h.openPage();
    if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
    if (!(await waitForGame(page, '', (a) => a.state === 'RunWait', 20))) return 'the run never waited at its start';
    const cdp = await page.createCDPSession();
    const f = finger(cdp);
    let at = { x: 360, y: 1000 };
    await f.touch('touchStart', at.x, at.y);
    if (!(await waitForGame(page, '', (a) => a.state === 'BlockRun', 5))) return 'the touch did not start the song';
    // The first move of a touch only anchors it.
    at = await f.drag(at, 0, -4, 2);
    await sleep(0.3);
    const a = (await query(page)).weapon;
    at = await f.drag(at, 100, 0);
    await sleep(0.3);
    const b = (await query(page)).weapon;
    at = await f.drag(at, -50, -50);
    await sleep(0.3);
    const c = (await query(page)).weapon;
    await page.screenshot({ path: h.picture('tutorial-drag.png') });
    await f.touch('touchEnd', at.x, at.y);
    await context.close();
    if (page.errors.length) return page.errors.join('; ');
    if (!a || !b || !c) return 'no weapon in the run';
    const right = b.world[0] - a.world[0];
    const back = c.world[0] - b.world[0];
    const up = c.world[1] - b.world[1];
    console.log(`     100 px right: ${right.toFixed(3)} units, 50 px left: ${back.toFixed(3)}, 50 px up: ` +
                `${up.toFixed(3)}; on the screen ${a.screen[0].toFixed(0)} -> ${b.screen[0].toFixed(0)} -> ` +
                `${c.screen[0].toFixed(0)} px`);
    if (!(right > 0 && b.screen[0] > a.screen[0])) return 'a drag to the right did not move the weapon right';
    if (!(back < 0 && c.screen[0] < b.screen[0])) return 'a drag to the left did not move the weapon left';
    if (!(up > 0)) return 'a drag up did not raise the weapon';
    // The weapon moves in proportion to the finger: half the drag, half the way.
    const ratio = -back / right;
    return Math.abs(ratio - 0.5) < 0.1 ? null : `half the drag moved the weapon ${ratio.toFixed(2)} of the way`;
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

  await h.check('a link with options the game does not take says why on the page', async () => {
    const cases = [
      ['?autoplay-stop=5', '--autoplay-stop needs --autoplay'],
      ['?song=1', 'no song 1 in the song table'],
    ];
    for (const [queryText, said] of cases) {
      const { context, page } = await h.openPage(queryText);
      const shown = await (async () => {
        for (let t = 0; t < 100; ++t) {
          const text = await page.evaluate(() => {
            const m = document.getElementById('message');
            return m.style.display === 'block' ? m.textContent : '';
          });
          if (text) return text;
          await sleep(0.1);
        }
        return '';
      })();
      await context.close();
      if (!shown.startsWith('The game could not start: ') || !shown.includes(said)) {
        return `${queryText}: the page says "${shown}"`;
      }
    }
    return null;
  });

  // One visit: the tutorial song plays about 50 s in real time.
  await h.check('autoplay plays the tutorial through the ore mine to the results, and a reload keeps the coins',
                async () => {
    const { context, page } = await h.openPage('?autoplay');
    try {
      const cdp = await page.createCDPSession();
      if (!(await waitForGame(page, '', (a) => a.state === 'BlockRun', 30))) return 'the tutorial run never started';
      await sleep(15);
      await page.screenshot({ path: h.picture('run.png') });
      const line = await h.waitForLine(page, /^stars=\d/, 90);
      if (!line) return 'no run outcome in 90 s';
      console.log(`     ${line}`);
      if (!/^stars=3 .*missed=0/.test(line)) return `not three stars: ${line}`;
      const runCoins = Number(/coins=(\d+)/.exec(line)[1]);

      const ore = await waitForGame(page, 'OreView/bg/TapBtn', (a) => a.node.visible, 15);
      if (!ore) return 'no ore mine';
      // The results pay the run's coins, not the run itself.
      if (ore.coins !== 0) return `a new player has ${ore.coins} coins before the results`;
      await sleep(1.5);  // the rows slide in
      await page.screenshot({ path: h.picture('ore-mine.png') });
      let problem = await tapNode(page, cdp, 'OreView/bg/TapBtn', 5);
      if (problem) return problem;
      if (!(await waitForGame(page, 'OreView/bg/CloseBtn', (a) => a.node.tappable, 40))) {
        return 'the ore mine offered no way out after its strikes';
      }
      const mined = (await query(page)).coins;
      problem = await tapNode(page, cdp, 'OreView/bg/CloseBtn', 5);
      if (problem) return problem;
      const results = await waitForGame(page, 'AccountsView/bottom/RewardBtn', (a) => a.node.visible, 10);
      if (!results) return 'no results after the ore mine';
      await sleep(2.5);  // coins count up and fly to the counter
      await page.screenshot({ path: h.picture('results.png') });
      const paid = await query(page);
      console.log(`     coins: ${mined} from the ore mine, ${paid.coins} after the results (the run's ${runCoins})`);
      if (!paid.tutorialDone) return 'the tutorial is not recorded as done';
      if (paid.coins !== mined + runCoins) return `the run's ${runCoins} coins were not paid once: ${paid.coins}`;

      problem = await tapNode(page, cdp, 'AccountsView/bottom/RewardBtn', 5);
      if (problem) return problem;
      if (!(await waitForGame(page, 'MainView', (a) => a.node.visible, 10))) return 'no main menu after the results';
      await sleep(2.5);
      await page.screenshot({ path: h.picture('main-menu.png') });

      const before = await readProfile(page);
      if (before.coins !== paid.coins || before.tutorial !== 1) {
        return `the saved profile has ${before.coins} coins, tutorial ${before.tutorial}`;
      }
      await page.evaluate(() => Module.cadenceSavesCommitted());
      page.lines = [];
      await page.reload({ waitUntil: 'load' });
      if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn after the reload';
      const game = await waitForGame(page, '', (a) => a.coins !== undefined, 5);
      const after = await readProfile(page);
      console.log(`     after the reload: ${game.coins} coins, tutorial done ${game.tutorialDone}, ` +
                  `${after.files.length} profile files`);
      const lost = before.files.filter((f) => !after.files.includes(f));
      if (lost.length) return `lost after the reload: ${lost.join(', ')}`;
      if (game.coins !== paid.coins || !game.tutorialDone) {
        return `after the reload the game has ${game.coins} coins, tutorial done ${game.tutorialDone}`;
      }
      if (after.coins !== paid.coins || after.tutorial !== 1) return 'the saved profile changed over the reload';
      return page.errors.length ? page.errors.join('; ') : null;
    } finally {
      await context.close();
    }
  });
}
