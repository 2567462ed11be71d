// Starts the game in the page: checks for WebGL2, shows the download's progress, passes the
// URL's options to the game as its command line, and keeps the page from scrolling or zooming.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar div');
  var message = document.getElementById('message');

  function fail(text) {
    loading.style.display = 'none';
    message.textContent = text;
    message.style.display = 'block';
    console.error('cadence: ' + text);
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Cadence needs WebGL2, which this browser does not offer. Try a current Chrome, Firefox or Safari.');
    return;
  }

  // ?autoplay&song=2211 -> --autoplay --song 2211 (?autoplay alone plays every run, the
  // tutorial first, as --autoplay alone does): the desktop's options that make sense for
  // a player or a test in a browser. Others (files, folders, scripts) are not taken from a
  // link anyone can send.
  var kUrlOptions = { 'autoplay': false, 'autoplay-stop': true, 'song': true, 'skip-tutorial': false, 'fps': false };
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!(key in kUrlOptions)) {
      console.warn('cadence: the page ignores the URL option ' + key);
      return;
    }
    args.push('--' + key);
    if (kUrlOptions[key]) args.push(value);
  });

  // The canvas at the device's pixel ratio, up to a cap: a phone at 3x draws no more pixels
  // than the game's reference height needs. SDL sizes the canvas from devicePixelRatio (at
  // start and on every resize), so the page reports the capped ratio.
  var kMaxRatio = 2;
  var deviceRatio = window.devicePixelRatio || 1;
  if (deviceRatio > kMaxRatio) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return kMaxRatio; },
    });
  }

  // Browsers keep a page's audio suspended until a gesture: every touch, click or key asks
  // the game's audio context to run until it does (iOS lets it only from touchend).
  function unlockAudio() {
    var audio = window.Module && window.Module.cadenceAudio;
    if (audio) audio.unlock();
  }
  ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, unlockAudio, { capture: true, passive: true });
  });

  ['touchstart', 'touchmove', 'gesturestart'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });

  var ready = false;
  var stopped = false;
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.warn(text);
      // Before its first frame, a line of the game's own ("cadence: …") is why it stopped: an
      // option of the link it does not take, a song it does not have.
      if (!stopped && !window.Module.cadenceFirstFrameMs && /^cadence: /.test(text)) {
        stopped = true;
        fail('The game could not start: ' + text.slice('cadence: '.length));
      }
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      ready = true;
      loading.style.display = 'none';
      console.log('cadence: runtime ready');
    },
    // What the game shows now, read only: its state, the coins, the tutorial flag, the
    // weapon's place and, given a node's path, whether it is on the screen and where a tap
    // reaches it (the game's pixels, origin bottom-left); null until the module is ready.
    // Called directly, not through ccall: while the game's loop awaits the next frame, ccall
    // would take the call for an asynchronous one and answer with a promise that never ends.
    cadenceQuery: function (nodePath) {
      var m = window.Module;
      if (!ready) return null;
      var text = nodePath || '';
      var size = m.lengthBytesUTF8(text) + 1;
      var arg = m._malloc(size);
      m.stringToUTF8(text, arg, size);
      try {
        return JSON.parse(m.UTF8ToString(m._cadence_query(arg)));
      } finally {
        m._free(arg);
      }
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    // Said once: the game goes on, with its saves in this tab only.
    onSavesInMemory: function () {
      message.textContent = 'This browser does not let the game store data: progress will not be kept.';
      message.className = 'note';
      message.style.display = 'block';
      setTimeout(function () { message.style.display = 'none'; }, 6000);
    },
  };
  var script = document.createElement('script');
  script.src = 'cadence.js';
  script.onerror = function () { fail('The game could not be downloaded.'); };
  document.body.appendChild(script);
})();
