// Runs inside the game's module before main: the packages fetched after the first download.
// Each is NAME.data (the files one after another) and NAME.json (where each file starts and
// ends, as emscripten's file packager writes it), put into the file system where the desktop
// has the same files. The page's first download holds what the first screens read; these
// come while the game already runs:
//   - the built-in music (the tutorial's song, the menus' music): fetched once the first frame
//     is on screen; audio jobs wait for it, so a song is never opened half-arrived;
//   - the assets of screens reached later: fetched after the music;
//   - a writing system's fonts: fetched when text in it is first shown (the game asks).
(function () {
  'use strict';
  var kAtStart = [{ name: 'cadence-music', holdsAudio: true }, { name: 'cadence-later', holdsAudio: false }];
  var kRetryMs = 5000;
  var packages = {};
  var audioHeld = 0;
  var landed = 0;
  var settled = 0;  // landed or failed

  function dirname(path) { return path.substring(0, path.lastIndexOf('/')) || '/'; }

  function put(files, data) {
    files.forEach(function (file) {
      if (file.end > data.byteLength || file.start > file.end) throw new Error('the package is shorter than its index');
      FS.mkdirTree(dirname(file.filename));
      try { FS.unlink(file.filename); } catch (e) { /* not there yet */ }
      // The file keeps a view of the package's buffer rather than a copy.
      FS.createDataFile(file.filename, null, new Uint8Array(data, file.start, file.end - file.start), true, true, true);
    });
  }

  function fetchBytes(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ' answered ' + response.status);
      return response;
    });
  }

  // 'loading', 'ready' or 'failed'. A failed package is asked for again once kRetryMs have
  // passed since it failed; until then the game goes on without it.
  function load(name) {
    var p = packages[name];
    if (p && p.state !== 'waiting' && (p.state !== 'failed' || Date.now() - p.failedAt < kRetryMs)) return p.state;
    var holdsAudio = p ? p.holdsAudio : false;
    if (holdsAudio && p.state === 'failed') ++audioHeld;
    p = packages[name] = { state: 'loading', failedAt: 0, holdsAudio: holdsAudio };
    var started = performance.now();
    Promise.all([fetchBytes(name + '.json').then(function (r) { return r.json(); }),
                 fetchBytes(name + '.data').then(function (r) { return r.arrayBuffer(); })])
      .then(function (parts) {
        var index = parts[0];
        var data = parts[1];
        if (data.byteLength !== index.remote_package_size) {
          throw new Error(name + '.data has ' + data.byteLength + ' bytes, its index says ' + index.remote_package_size);
        }
        put(index.files, data);
        p.state = 'ready';
        ++landed;
        console.log('cadence: package ' + name + ' arrived (' + index.files.length + ' files, ' + data.byteLength +
                    ' bytes, ' + Math.round(performance.now() - started) + ' ms)');
      })
      .catch(function (err) {
        p.state = 'failed';
        p.failedAt = Date.now();
        console.error('cadence: package ' + name + ' could not be loaded: ' + err);
      })
      .then(function () {
        ++settled;
        if (holdsAudio) --audioHeld;
      });
    return p.state;
  }

  // The audio jobs wait from the start, not from the fetch: the boot asks for its song
  // before the first frame.
  kAtStart.forEach(function (p) {
    packages[p.name] = { state: 'waiting', failedAt: 0, holdsAudio: p.holdsAudio };
    if (p.holdsAudio) ++audioHeld;
  });

  Module['cadenceLoadPackage'] = load;
  Module['cadenceAudioHeld'] = function () { return audioHeld > 0; };
  Module['cadencePackagesLanded'] = function () { return landed; };
  Module['cadencePackagesSettled'] = function () { return settled; };

  // After main has handed its first frame to the browser (main's first return to the page),
  // so that nothing competes with the first download.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    kAtStart.forEach(function (p) { load(p.name); });
  });
})();
