// Runs inside the game's module before main: the data folder lives on IndexedDB (IDBFS), so
// the profile, the store and the settings survive a reload and a closed tab. Its contents are
// read back before main starts; what the game writes is handed to IndexedDB by
// Module.cadenceSyncSaves, which the game calls after each write, on a timer, and when the
// tab is hidden or closed.
(function () {
  'use strict';
  var kDataFolder = '/home/web_user/.local/share/cadence';
  var kEverySeconds = 2;
  var syncing = false;
  var again = false;
  var inMemory = false;

  function sync() {
    if (inMemory) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('cadence: saving to IndexedDB failed: ' + err);
      if (again) { again = false; sync(); }
    });
  }
  Module['cadenceSyncSaves'] = sync;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdirTree(kDataFolder);
    try {
      FS.mount(IDBFS, {}, kDataFolder);
    } catch (e) {
      inMemory = true;
    }
    addRunDependency('cadence-saves');
    FS.syncfs(true, function (err) {
      if (err) {
        // Private mode or a refused quota: the game plays, its progress stays in this tab.
        inMemory = true;
        console.warn('cadence: IndexedDB is not available (' + err + '); progress will not be kept');
        if (Module['onSavesInMemory']) Module['onSavesInMemory']();
      }
      removeRunDependency('cadence-saves');
    });
    setInterval(sync, kEverySeconds * 1000);
    document.addEventListener('visibilitychange', function () { if (document.hidden) sync(); });
    window.addEventListener('pagehide', sync);
  });
})();
