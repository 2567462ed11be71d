// Saves in the browser: a tab closed during a save keeps what was confirmed and nothing half
// done, and a browser that refuses IndexedDB still plays, saying once that progress will not
// be kept. The purchase is the day's sign-in reward a returning player is offered at start.
import { kDataFolder, sleep, tapGameNode } from '../harness.mjs';

const kClaim = 'SingInView/bg/Claim';
const kClaimed = /on the disk: sign-in day claimed, (\d+) coins paid/;
const kNotKept = /progress will not be kept/;

// IndexedDB made slow to commit when the page sets __holdCommits: each transaction that
// writes stays open for that many ms (requests chained on it), as a busy disk would keep
// it. Transactions in flight and the keys they write are listed in __writesInFlight, the
// keys of committed ones in __committedKeys.
function slowCommits() {
  const open = IDBDatabase.prototype.transaction;
  const put = IDBObjectStore.prototype.put;
  window.__writesInFlight = new Set();
  window.__committedKeys = new Set();
  IDBDatabase.prototype.transaction = function (names, mode, options) {
    const tx = open.call(this, names, mode, options);
    if (mode !== 'readwrite') return tx;
    tx.__keys = [];
    window.__writesInFlight.add(tx);
    const ended = () => window.__writesInFlight.delete(tx);
    tx.addEventListener('complete', () => {
      for (const key of tx.__keys) window.__committedKeys.add(key);
      ended();
    });
    tx.addEventListener('abort', ended);
    if (window.__holdCommits) {
      const store = tx.objectStore(tx.objectStoreNames[0]);
      const until = performance.now() + window.__holdCommits;
      const spin = () => {
        if (performance.now() < until) store.count().onsuccess = spin;
      };
      spin();
    }
    return tx;
  };
  IDBObjectStore.prototype.put = function (value, key) {
    if (this.transaction.__keys) this.transaction.__keys.push(String(key));
    return put.call(this, value, key);
  };
}

// The coins and the sign-in record as the game reads them at start.
async function profile(page) {
  return page.evaluate((folder) => {
    const read = (name) => JSON.parse(Module.FS.readFile(folder + '/json/' + name, { encoding: 'utf8' }));
    return { coins: read('userData.json').goldCount, day: read('singIn.json').day };
  }, kDataFolder);
}

async function waitFor(test, seconds) {
  for (let t = 0; t < seconds * 20; ++t) {
    if (await test()) return true;
    await sleep(0.05);
  }
  return false;
}

export default async function (h) {
  // Closed as soon as the claim is confirmed, it is kept; closed while IndexedDB still holds
  // the claim's transaction open, the player finds the profile from before it, coins and day
  // together.
  for (const when of ['after', 'before']) {
    await h.check(`a tab closed at once ${when} a claim is confirmed keeps the last confirmed profile`, async () => {
      const context = await h.browser.createBrowserContext();
      try {
        let { page } = await h.openPage('?skip-tutorial', undefined, { context, prepare: (p) => p.evaluateOnNewDocument(slowCommits) });
        if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
        await sleep(3);
        // The first visit's own writes are all in IndexedDB before the claim.
        await page.evaluate(() => Module.cadenceSavesCommitted());
        const before = await profile(page);
        await page.evaluate(() => {
          window.__committedKeys.clear();
          window.__holdCommits = 1500;
        });
        const tapped = await tapGameNode(page, kClaim, 10);
        if (tapped) return tapped;
        let line = null;
        if (when === 'after') {
          line = await h.waitForLine(page, kClaimed, 15);
          if (!line) return 'the claim was never confirmed';
          const committed = await page.evaluate(() => [...window.__committedKeys].some((k) => k.endsWith('/json/singIn.json')));
          if (!committed) return 'confirmed before IndexedDB committed it';
        } else {
          const writing = () =>
            page.evaluate(() => [...window.__writesInFlight].some((tx) => tx.__keys.some((k) => k.endsWith('/json/singIn.json'))));
          if (!(await waitFor(writing, 15))) return 'the claim was never handed to IndexedDB';
          if (page.lines.some((l) => kClaimed.test(l))) return 'confirmed while its transaction was still open';
        }
        await page.close();
        ({ page } = await h.openPage('?skip-tutorial', undefined, { context }));
        if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn after the tab was opened again';
        const after = await profile(page);
        const expected = when === 'after' ? { coins: before.coins + Number(kClaimed.exec(line)[1]), day: 1 } : before;
        console.log(`     before ${JSON.stringify(before)}, read back ${JSON.stringify(after)}`);
        if (after.coins !== expected.coins || after.day !== expected.day) {
          return `read back ${JSON.stringify(after)}, expected ${JSON.stringify(expected)}`;
        }
        return page.errors.length ? page.errors.join('; ') : null;
      } finally {
        await context.close();
      }
    });
  }

  // Private mode refuses IndexedDB outright; a full disk refuses the writes.
  const refusals = {
    'IndexedDB refused (private mode)': () => {
      IDBFactory.prototype.open = () => { throw new DOMException('refused in private mode', 'InvalidStateError'); };
    },
    'IndexedDB out of room (quota)': () => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
    },
  };
  for (const [name, refuse] of Object.entries(refusals)) {
    await h.check(`${name}: the game plays with saves in memory and says so once`, async () => {
      const context = await h.browser.createBrowserContext();
      try {
        const { page } = await h.openPage('?skip-tutorial', undefined, { context, prepare: (p) => p.evaluateOnNewDocument(refuse) });
        if (!(await h.waitForLine(page, /first frame drawn/, 20))) return 'no frame drawn';
        await sleep(2);
        const shown = await page.evaluate(() => {
          const m = document.getElementById('message');
          return getComputedStyle(m).display !== 'none' ? m.textContent : '';
        });
        await page.screenshot({ path: h.picture(name.startsWith('IndexedDB refused') ? 'saves-refused.png' : 'saves-full.png') });
        if (!kNotKept.test(shown)) return `the page shows no message that progress will not be kept (shows "${shown}")`;
        // Saves in memory still confirm: the claim goes through and is shown.
        const tapped = await tapGameNode(page, kClaim, 10);
        if (tapped) return tapped;
        if (!(await h.waitForLine(page, kClaimed, 15))) return 'the claim was never confirmed with saves in memory';
        const { coins } = await profile(page);
        if (coins <= 0) return `the claim paid no coins in memory (${coins})`;
        await sleep(2.5);  // a timed sync or two more
        const said = page.lines.filter((l) => kNotKept.test(l)).length;
        if (said !== 1) return `said ${said} times that progress will not be kept`;
        return page.errors.length ? page.errors.join('; ') : null;
      } finally {
        await context.close();
      }
    });
  }
}
