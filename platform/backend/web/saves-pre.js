// Runs inside the game's module before main: the data folder lives on IndexedDB (IDBFS), so
// the profile, the store and the settings survive a reload and a closed tab. Its contents are
// read back before main starts. What the game writes goes to IndexedDB in one transaction per
// sync, with every change since the last: IndexedDB keeps all of it or none, and it holds the
// folder as it was between two writes, never half of one. The game asks for a sync after its
// writes (Module.cadenceSyncSaves, which returns a ticket) and holds what it shows the player
// until Module.cadenceSavesDurable says a committed transaction covers that ticket; a tab
// closed before then keeps the last confirmed state. Also synced after an fsync(), every
// 2 s (files written without either) and when the tab is hidden or closed.
(function () {
  'use strict';
  var kDataFolder = '/home/web_user/.local/share/cadence';
  var kEverySeconds = 2;
  // A sync that fails this many times in a row (or for want of room) ends the saving.
  var kFailuresToGiveUp = 3;

  var db = null;       // open once the folder is read back
  var kept = {};       // path -> modification time (ms) of what IndexedDB holds
  var asked = 0;       // the last ticket handed out
  var durable = 0;     // every ticket up to this one is in IndexedDB
  var busy = false;    // a transaction is in flight
  var scheduled = false;
  var failures = 0;
  var inMemory = false;

  // Said once: the game plays on with its saves in this tab only.
  function keepInMemory(why) {
    if (inMemory) return;
    inMemory = true;
    durable = asked;
    console.warn('cadence: IndexedDB is not available (' + why + '); progress will not be kept');
    if (Module['onSavesInMemory']) Module['onSavesInMemory']();
  }

  function folderNow() {
    var out = {};
    var check = [kDataFolder];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        out[path] = stat;
        if (FS.isDir(stat.mode)) check.push(path);
      });
    }
    return out;
  }

  function failed(why) {
    busy = false;
    console.warn('cadence: saving to IndexedDB failed: ' + why);
    // Later tries cover the tickets this one did not; the timer makes them.
    if (++failures >= kFailuresToGiveUp || (why && why.name === 'QuotaExceededError')) keepInMemory(why);
  }

  function persist() {
    scheduled = false;
    if (inMemory) {
      durable = asked;
      return;
    }
    // Before the folder is read back there is nothing of this visit to keep; once a
    // transaction is in flight, its end starts the next.
    if (!db || busy) return;
    var covers = asked;
    var next = {};
    var puts = [];
    var deletes = [];
    try {
      var folder = folderNow();
      // A file written later in the same millisecond would keep its time: such a file is
      // written again by the next sync.
      var thisMs = Date.now();
      // Folders before their files, as the read-back creates them.
      Object.keys(folder).sort().forEach(function (path) {
        var stat = folder[path];
        var time = stat.mtime.getTime();
        next[path] = time >= thisMs ? -1 : time;
        if (kept[path] === time) return;
        var entry = { 'timestamp': stat.mtime, 'mode': stat.mode };
        // A copy now: the transaction holds the folder as it is at this moment.
        if (FS.isFile(stat.mode)) entry['contents'] = FS.readFile(path);
        puts.push([path, entry]);
      });
      Object.keys(kept).forEach(function (path) { if (!(path in next)) deletes.push(path); });
    } catch (e) {
      failed(e);
      return;
    }
    if (!puts.length && !deletes.length) {
      // IndexedDB already holds the folder as it is.
      kept = next;
      if (covers > durable) durable = covers;
      return;
    }
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { durability: 'strict' });
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      puts.forEach(function (put) { store.put(put[1], put[0]); });
      deletes.forEach(function (path) { store.delete(path); });
    } catch (e) {
      if (tx) {
        try { tx.abort(); } catch (ignored) { /* already ended */ }
      }
      failed(e);
      return;
    }
    busy = true;
    tx.oncomplete = function () {
      busy = false;
      failures = 0;
      kept = next;
      if (covers > durable) durable = covers;
      if (asked > covers) persist();
    };
    tx.onabort = function () { failed(tx.error || 'the transaction was aborted'); };
  }

  function askSync() {
    ++asked;
    if (inMemory) {
      durable = asked;
    } else if (!scheduled) {
      // After the frame that wrote: its other writes go in the same transaction.
      scheduled = true;
      Promise.resolve().then(persist);
    }
    return asked;
  }

  function syncNow() {
    ++asked;
    persist();
  }

  Module['cadenceSyncSaves'] = askSync;
  Module['cadenceSavesDurable'] = function () { return durable; };
  // For a check or a developer's console: resolves once everything written so far is in
  // IndexedDB (or kept in memory only).
  Module['cadenceSavesCommitted'] = function () {
    var ticket = askSync();
    return new Promise(function (resolve) {
      (function poll() {
        if (durable >= ticket) resolve(true);
        else setTimeout(poll, 20);
      })();
    });
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdirTree(kDataFolder);
    var mount;
    try {
      // IDBFS with a sync of its own: IDBFS's would make every fsync() hand the whole folder
      // to IndexedDB and put the frame to sleep until that is done, for every file and every
      // store commit. Here an fsync() (a download, a replaced file) asks for the next
      // transaction above and returns at once; the frames never wait.
      var type = {
        mount: IDBFS.mount,
        syncfs: function (mount, populate, callback) {
          if (!populate) askSync();
          callback(null);
        },
      };
      FS.mount(type, {}, kDataFolder);
      mount = FS.lookupPath(kDataFolder).node.mount;
    } catch (e) {
      keepInMemory(e);
      return;
    }
    addRunDependency('cadence-saves');
    IDBFS.syncfs(mount, true, function (err) {
      if (err) {
        // Private mode or a refused quota.
        keepInMemory(err);
        removeRunDependency('cadence-saves');
        return;
      }
      IDBFS.getRemoteSet(mount, function (err, remote) {
        if (err) {
          keepInMemory(err);
        } else {
          db = remote.db;
          Object.keys(remote.entries).forEach(function (path) {
            kept[path] = remote.entries[path]['timestamp'].getTime();
          });
        }
        removeRunDependency('cadence-saves');
      });
    });
    setInterval(persist, kEverySeconds * 1000);
    document.addEventListener('visibilitychange', function () { if (document.hidden) syncNow(); });
    window.addEventListener('pagehide', syncNow);
  });
})();
