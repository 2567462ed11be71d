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

  // ?autoplay&song=2211 -> --autoplay --song 2211: the desktop's options that make sense for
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

  ['touchstart', 'touchmove', 'gesturestart'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      loading.style.display = 'none';
      console.log('cadence: runtime ready');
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
