// Songs in the page: cadence-cdn serves the page and the songs on loopback, as scripts/run --web
// does, and the page's game fetches from the server that served it. A song is bought with
// coins, downloaded and played to three stars; after a reload it plays from the cache without
// a request; a chunked one is kept; a refused, cut or unframed download, or a full storage,
// shows the loading failure and leaves nothing in the cache.
//
// The player's steps are a scenario walk (docs/scenarios.md) handed to the page's game as
// --script, the way a developer would from the browser's console: the page itself takes no
// files from its URL.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { kDataFolder, launchBrowser, root, sleep } from '../harness.mjs';

// 80 coins, which the doubled sign-in of a new player's first day pays for.
const kSong = 2211;
const certs = path.join(process.env.XDG_DATA_HOME || path.join(os.homedir(), '.local/share'), 'cadence/certs');
const cdnProgram = process.env.CADENCE_CDN || path.join(root, 'build/default/tools/cdn/cadence-cdn');
const songRoot = process.env.CADENCE_SONG_ROOT || path.join(root, 'build/default/gen/cdn');

const kBuyAndPlay = `
wait until visible SingInView within 40s
wait 1s
tap SingInView/bg/Double within 10s          # the first day's coins, doubled by an ad
wait until hidden SingInView within 20s
check save userData.goldCount >= 80
tap SongView/SongList/Viewport/Content/Song${kSong}/BuyGoldBtn within 10s
check save userData.goldCount < 80
wait until state RunWait within 90s           # bought, downloaded, loaded
tap 360,700
wait until state BlockRun within 3s
autoplay on
wait until state GoldRun within 240s
wait until state Wind within 30s
wait until visible OreView within 30s
autoplay off
wait 1s
tap OreView/bg/TapBtn within 5s
tap OreView/bg/CloseBtn within 40s
wait until visible AccountsView within 20s
wait 5s                                       # the stars pop in
check save userData.songDatas[songID=${kSong}].Stars = 3
`;

const kPlayFromCache = `
wait until visible MainView within 40s
song ${kSong}
wait until state RunWait within 60s
tap 360,700
wait until state BlockRun within 3s
autoplay on
wait 10s
check state BlockRun
`;

const kLoads = `
wait until visible MainView within 40s
song ${kSong}
wait until state RunWait within 60s
`;

const kLoadFails = `
wait until visible MainView within 40s
song ${kSong}
wait until text LoadingMp3View/Panel/title = "Network link failure" within 60s
wait 2s
`;

// Starts cadence-cdn on free loopback ports with the page under /play/ and the songs.
async function startCdn(pageDir, faults = []) {
  if (!fs.existsSync(cdnProgram)) throw new Error(`no ${cdnProgram}: build the default preset first`);
  if (!fs.existsSync(path.join(certs, 'ca.pem'))) throw new Error(`no certificates in ${certs}: run scripts/make-certs`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cadence-cdn-'));
  const ready = path.join(dir, 'ports');
  const child = spawn(cdnProgram, ['--host', '127.0.0.1', '--port', '0', '--time-port', '0', '--ready-file', ready,
                                   '--web-root', pageDir, '--root', songRoot, '--quiet', ...faults],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (d) => { errors += d; });
  const stop = () => {
    child.kill('SIGTERM');
    fs.rmSync(dir, { recursive: true, force: true });
  };
  for (let t = 0; t < 100 && !(fs.existsSync(ready) && fs.statSync(ready).size > 0); ++t) {
    if (child.exitCode !== null) break;
    await sleep(0.1);
  }
  if (!fs.existsSync(ready) || fs.statSync(ready).size === 0) {
    stop();
    throw new Error(`cadence-cdn did not start: ${errors.trim()}`);
  }
  const port = Number(fs.readFileSync(ready, 'utf8').trim().split(/\s+/)[0]);
  const origin = `https://127.0.0.1:${port}`;
  const ca = fs.readFileSync(path.join(certs, 'ca.pem'));
  // How often the server was asked for the song (the probe and the download alike).
  const songRequests = () => new Promise((resolve, reject) => {
    https.get(`${origin}/_stats`, { ca }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => {
        const songs = JSON.parse(body).songs;
        const pair = Array.isArray(songs) ? songs.find(([id]) => Number(id) === kSong) : null;
        resolve(pair ? pair[1] : (Array.isArray(songs) ? 0 : songs[String(kSong)] || 0));
      });
    }).on('error', reject);
  });
  return { base: `${origin}/play/`, songRequests, stop };
}

// Hands the walk to the game as --script, written into its memory file system before main.
// Resolves to the script's identifier, for removing it before the next load.
async function giveWalk(page, walk) {
  return page.evaluateOnNewDocument((text) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get() { return module; },
      set(m) {
        if (m && !m.cadenceWalk) {
          m.cadenceWalk = true;
          m.arguments = (m.arguments || []).concat(['--script', '/tmp/walk.txt']);
          m.preRun = [].concat(m.preRun || [], [() => m.FS.writeFile('/tmp/walk.txt', text)]);
        }
        module = m;
      },
    });
  }, walk);
}

// Resolves to null once the walk passed, else to why not.
async function walkOutcome(h, page, seconds) {
  const line = await h.waitForLine(page, /scenario passed|^cadence: \/tmp\/walk\.txt/, seconds);
  if (!line) return `the walk did not end within ${seconds} s`;
  return /scenario passed/.test(line) ? null : line;
}

// The files of the song cache as the game sees its data folder.
function cacheFiles(page) {
  return page.evaluate((folder) => {
    const dir = folder + '/mp3';
    try {
      return Module.FS.readdir(dir).filter((n) => n !== '.' && n !== '..')
        .map((n) => ({ name: n, size: Module.FS.stat(dir + '/' + n).size }));
    } catch (e) {
      return [];
    }
  }, kDataFolder);
}

export default async function (h) {
  // The dev certificate is made for 127.0.0.1: Chromium is told to take it, as a person
  // who trusted the CA would.
  const browser = await launchBrowser(['--ignore-certificate-errors']);
  const expected = fs.statSync(path.join(songRoot, 'mp3', `${kSong}.mp3`)).size;
  let bought = null;  // the page and server of the first check, for the reload

  await h.check(`a song bought with coins is downloaded from the page's server and played to three stars`, async () => {
    const cdn = await startCdn(h.pageDir);
    // A link that names another host changes nothing: the page ignores the option.
    let walk = null;
    const { context, page } = await h.openPage('?skip-tutorial&cdn-host=127.0.0.2:9&time_url=http://127.0.0.2:9/',
                                               undefined, { base: cdn.base, browser, prepare: async (p) => { walk = await giveWalk(p, kBuyAndPlay); } });
    bought = { cdn, context, page, walk };
    if (await h.waitForLine(page, /walk\.txt:\d+: autoplay on/, 150)) {
      await sleep(20);
      await page.screenshot({ path: h.picture('song-run.png') });
    }
    if (await h.waitForLine(page, /walk\.txt:\d+: wait until visible AccountsView/, 300)) {
      await sleep(3);
      await page.screenshot({ path: h.picture('song-results.png') });
    }
    const problem = await walkOutcome(h, page, 60);
    const cached = await cacheFiles(page);
    const asked = await cdn.songRequests();
    console.log(`     ${page.lines.find((l) => /\[Net\] settings/.test(l)) || 'no settings line'}`);
    console.log(`     the server was asked for song ${kSong} ${asked} times; cache: ${JSON.stringify(cached)}`);
    if (problem) return problem;
    if (!page.lines.some((l) => /ignores the URL option cdn-host/.test(l))) return 'the page took cdn-host from its URL';
    if (asked === 0) return 'the song did not come from the server that serves the page';
    const file = cached.find((f) => f.name === `${kSong}.mp3`);
    if (!file || file.size !== expected) return `the cache holds ${JSON.stringify(cached)}, not the ${expected} bytes of the song`;
    if (cached.length !== 1) return `the cache holds more than the song: ${JSON.stringify(cached)}`;
    return page.errors.length ? page.errors.join('; ') : null;
  });

  await h.check('after a reload the song plays from the cache, with no request to the server', async () => {
    if (!bought) return 'the song was not bought';
    const { cdn, context, page, walk } = bought;
    try {
      // The page hands its files to IndexedDB every 2 s.
      await sleep(5);
      const before = await cdn.songRequests();
      // Only the walk of this visit.
      await page.removeScriptToEvaluateOnNewDocument(walk.identifier);
      await giveWalk(page, kPlayFromCache);
      page.lines = [];
      await page.reload({ waitUntil: 'load' });
      const problem = await walkOutcome(h, page, 120);
      const after = await cdn.songRequests();
      console.log(`     requests for song ${kSong}: ${before} before the reload, ${after} after`);
      if (problem) return problem;
      if (after !== before) return `the reload asked the server ${after - before} more times`;
      if (page.lines.some((l) => /\[SongWeb\] song \d+ cached/.test(l))) return 'the song was downloaded again';
      return page.errors.length ? page.errors.join('; ') : null;
    } finally {
      await context.close();
      cdn.stop();
    }
  });

  await h.check('a song sent chunked, without a length, is kept whole', async () => {
    const cdn = await startCdn(h.pageDir, ['--chunked']);
    const { context, page } = await h.openPage('?skip-tutorial', undefined,
                                               { base: cdn.base, browser, prepare: (p) => giveWalk(p, kLoads) });
    try {
      const problem = await walkOutcome(h, page, 120);
      const cached = await cacheFiles(page);
      console.log(`     cache: ${JSON.stringify(cached)}`);
      if (problem) return problem;
      if (cached.length !== 1 || cached[0].size !== expected) return `the cache holds ${JSON.stringify(cached)}`;
      return page.errors.length ? page.errors.join('; ') : null;
    } finally {
      await context.close();
      cdn.stop();
    }
  });

  const faults = [
    { name: 'the server refuses the song (403)', args: ['--status', '403'], why: /403/, picture: 'song-refused.png' },
    { name: 'the server cuts the body short', args: ['--cut-body'], why: /broke off after \d+ bytes|no reply/ },
    { name: 'the body comes without a length', args: ['--no-length'], why: /announced no length/ },
    { name: "the browser's storage is nearly full", args: [], storage: { quota: 40 << 20, usage: 30 << 20 },
      why: /not enough free space/ },
  ];
  for (const fault of faults) {
    await h.check(`${fault.name}: the loading failure shows and nothing is cached`, async () => {
      const cdn = await startCdn(h.pageDir, fault.args);
      const prepare = async (p) => {
        await giveWalk(p, kLoadFails);
        if (fault.storage) {
          await p.evaluateOnNewDocument((s) => {
            navigator.storage.estimate = () => Promise.resolve(s);
          }, fault.storage);
        }
      };
      const { context, page } = await h.openPage('?skip-tutorial', undefined, { base: cdn.base, browser, prepare });
      try {
        if (fault.picture && await h.waitForLine(page, /walk\.txt:\d+: wait until text LoadingMp3View/, 90)) {
          await page.screenshot({ path: h.picture(fault.picture) });
        }
        const problem = await walkOutcome(h, page, 90);
        const cached = await cacheFiles(page);
        const asked = await cdn.songRequests();
        const failure = page.lines.find((l) => /下载失败/.test(l));
        console.log(`     ${failure || 'no download failure logged'}; cache: ${JSON.stringify(cached)}`);
        if (problem) return problem;
        if (asked === 0) return 'the server was never asked for the song';
        if (cached.length) return `the cache holds ${JSON.stringify(cached)}`;
        if (!failure || !fault.why.test(failure)) return `the download did not fail for the reason expected (${fault.why})`;
        return page.errors.length ? page.errors.join('; ') : null;
      } finally {
        await context.close();
        cdn.stop();
      }
    });
  }
  await browser.close();
}
