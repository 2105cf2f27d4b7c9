// The page around the game: checks the browser can run it, downloads it with a loading bar, sizes
// the canvas, keeps the browser's own gestures off it, enters full screen on the first tap, maps the
// address's parameters to the game's flags and shows what the game reports (an autopilot's outcome,
// a replay's result, the end of the game, progress that cannot be kept).
//
// The game's files are loaded with ?v=<build> so that a cached page never mixes builds; sw.js keeps
// them for offline visits (only in secure contexts: https or this machine).
(function () {
  'use strict';

  var build = window.GAME_BUILD || 'dev';
  var canvas = document.getElementById('canvas');
  var $ = function (id) { return document.getElementById(id); };

  // ---- What the page shows besides the game ----

  function showMessage(title, text, offerAgain) {
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    $('again').hidden = !offerAgain;
    $('loading').hidden = true;
    $('message').hidden = false;
  }
  $('again').addEventListener('click', function () { window.location.reload(); });

  var noticeTimer = null;
  function showNotice(text, seconds) {
    var el = $('notice');
    el.textContent = text;
    el.hidden = false;
    clearTimeout(noticeTimer);
    if (seconds) noticeTimer = setTimeout(function () { el.hidden = true; }, seconds * 1000);
  }

  // A link the browser would not open from the game's frame (only from a tap itself): the player
  // taps it here.
  var linkTimer = null;
  function offerLink(url) {
    var a = $('link-open');
    a.href = url;
    a.textContent = 'Open ' + url.replace(/^(https?:\/\/|mailto:)/i, '').replace(/[?#].*$/, '');
    $('link').hidden = false;
    clearTimeout(linkTimer);
    linkTimer = setTimeout(function () { $('link').hidden = true; }, 15000);
  }
  $('link-open').addEventListener('click', function () { $('link').hidden = true; });
  // Playing on puts it away.
  canvas.addEventListener('pointerdown', function () { $('link').hidden = true; });

  // ---- Can this browser run the game? ----

  // WebAssembly with its own exceptions, which the game's code throws and catches (a tiny module with
  // a try block tells).
  function haveWebAssembly() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function' &&
      WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
        10, 7, 1, 5, 0, 6, 64, 11, 11]));
  }
  // The game's own context is made here, on its canvas, with what the game asks for (no alpha, depth,
  // stencil or antialiasing: it draws into its own buffers); the game gets this one again when it asks,
  // rather than the browser making two.
  var kContext = { alpha: false, depth: false, stencil: false, antialias: false };
  function haveWebGL2() {
    var gl = null;
    try { gl = canvas.getContext('webgl2', kContext); } catch (e) { gl = null; }
    return !!gl;
  }
  // Said at the game's first frame if the game asked for another context than the one made above.
  function checkContext() {
    var made = window.GL && GL.currentContext;
    if (!made) return;
    var differs = Object.keys(kContext).filter(function (k) { return !!made.attributes[k] !== kContext[k]; });
    if (differs.length) console.error('The page made the canvas context without the ' + differs.join(', ') + ' the game asks for');
  }
  function refuse(missing) {
    showMessage('This browser cannot run the game',
      'The game needs ' + missing + ', which this browser does not offer or has turned off. ' +
      'Try a recent Chrome, Firefox or Safari, with hardware acceleration on.', false);
    console.warn('The game needs ' + missing + '.');
  }

  // ---- The game's flags from the address: ?autopilot=Smokefactory:0, ?replay=FILE, ?seed=N, ... ----

  var params = new URLSearchParams(window.location.search);
  var args = [];
  // Files named in the address are fetched from beside the page into the game's own files.
  var fetched = [];
  function fileFlag(name, flag) {
    if (!params.get(name)) return;
    var path = '/tmp/' + name + '.txt';
    fetched.push({ url: params.get(name), path: path });
    args.push(flag, path);
  }
  var replayUrl = params.get('replay');
  if (params.get('autopilot')) args.push('--autopilot', params.get('autopilot'));
  fileFlag('replay', '--replay');
  fileFlag('script', '--script');
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('frames')) args.push('--frames', params.get('frames'));
  // The recording stays in the page's files, at /tmp/record.txt, for whoever reads them.
  if (params.has('record')) args.push('--record', '/tmp/record.txt');
  ['headless', 'verbose', 'probe'].forEach(function (flag) {
    if (params.has(flag)) args.push('--' + flag);
  });

  // ?scale=0.5 draws the game at half the device's pixels in each direction (for a slow phone, or a
  // browser drawing without a graphics chip); the page and its touches are as before. The game sizes
  // its drawing from the device pixel ratio, so that is what it is told.
  var scale = Math.min(1, Math.max(0.1, Number(params.get('scale')) || 1));
  if (scale < 1) {
    var deviceRatio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
      Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
    if (deviceRatio && deviceRatio.get) {
      Object.defineProperty(window, 'devicePixelRatio', {
        configurable: true,
        get: function () { return deviceRatio.get.call(window) * scale; },
      });
    }
  }

  // ---- The canvas: the safe area, letterboxed to the shapes the game lays out for ----

  var kWidest = 21 / 9, kNarrowest = 4 / 3;
  function layout() {
    var stage = $('stage').getBoundingClientRect();
    var w = stage.width, h = stage.height;
    if (w <= 0 || h <= 0) return;
    var aspect = w / h;
    if (aspect > kWidest) w = h * kWidest;
    if (aspect < kNarrowest) h = w / kNarrowest;
    var ratio = window.devicePixelRatio || 1;
    // The game takes the box in whole CSS pixels and draws that times the ratio in whole device
    // pixels (at most one short of the box, which the browser stretches over).
    w = Math.max(1, Math.floor(w));
    h = Math.max(1, Math.floor(h));
    var pw = Math.floor(w * ratio), ph = Math.floor(h * ratio);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
      // The controls move under the fingers: what they held is let go (a rotated phone).
      releaseAll();
    }
    $('turn').hidden = !upright();
  }
  // A phone held upright: the game is laid out sideways, so it stands still and asks to be turned.
  // A desktop's window of that shape plays on, letterboxed.
  var phone = window.matchMedia && window.matchMedia('(pointer: coarse)');
  function upright() {
    return !!(phone && phone.matches) && window.innerHeight > window.innerWidth;
  }
  // Before the game's own listener (registered later): it reads the size set here.
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', function () { setTimeout(layout, 100); });
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
  layout();

  // ---- Sound: browsers start audio suspended until a tap ----

  // A browser's first audio context takes long to make (its audio service starts): one is made while
  // the game downloads, and the game's first request for one (with no options) gets it.
  var audioContexts = [];
  var madeEarly = null;
  var Audio = window.AudioContext || window.webkitAudioContext;
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Real = window[name];
    if (typeof Real !== 'function') return;
    var Tracked = function () {
      if (madeEarly && arguments.length === 0 && madeEarly instanceof Real) {
        var early = madeEarly;
        madeEarly = null;
        return early;
      }
      var context = new (Function.prototype.bind.apply(Real, [null].concat([].slice.call(arguments))))();
      audioContexts.push(context);
      return context;
    };
    Tracked.prototype = Real.prototype;
    window[name] = Tracked;
  });
  function makeAudioEarly() {
    if (typeof Audio !== 'function') return;
    try {
      madeEarly = new Audio();
      audioContexts.push(madeEarly);
    } catch (e) {
      madeEarly = null;
    }
  }
  function resumeAudio() {
    audioContexts.forEach(function (c) { if (c.state === 'suspended') c.resume().catch(function () {}); });
  }

  // ---- The first tap: full screen, landscape where the browser allows, sound ----

  var wentFullscreen = false;
  function onGesture() {
    resumeAudio();
    if (wentFullscreen) return;
    wentFullscreen = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    var entered;
    try {
      entered = request.call(root, { navigationUI: 'hide' });
    } catch (e) {
      entered = Promise.reject(e);
    }
    Promise.resolve(entered).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function (e) {
      console.info('Full screen or landscape lock refused: ' + (e && e.message ? e.message : e));
    });
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onGesture, true);
  });

  // ---- Touch: the game gets every finger; the browser gets none of them ----

  // A finger that slides off the canvas, and every finger when the page is hidden, is ended for the
  // game at once; what that finger does afterwards never reaches it. The game sees the touches the
  // page passes on (copies, dispatched on the canvas); the browser's own are stopped before it.
  var canCopyTouches = (function () {
    try {
      new TouchEvent('touchmove', { changedTouches: [new Touch({ identifier: 0, target: canvas })] });
      return true;
    } catch (e) {
      return false;
    }
  })();
  var held = new Map();      // identifier -> the finger's last copy, for fingers the game holds
  var released = new Set();  // fingers ended for the game while still on the glass
  var passedOn = new WeakSet();

  function copy(t) {
    return new Touch({
      identifier: t.identifier, target: canvas, clientX: t.clientX, clientY: t.clientY,
      screenX: t.screenX, screenY: t.screenY, pageX: t.pageX, pageY: t.pageY,
      radiusX: t.radiusX || 0, radiusY: t.radiusY || 0, rotationAngle: t.rotationAngle || 0, force: t.force || 0,
    });
  }
  function passOn(type, changed) {
    var touches = Array.from(held.values());
    var e = new TouchEvent(type, {
      bubbles: true, cancelable: true, touches: touches, targetTouches: touches, changedTouches: changed,
    });
    passedOn.add(e);
    canvas.dispatchEvent(e);
  }
  function onCanvas(t) {
    var r = canvas.getBoundingClientRect();
    return t.clientX >= r.left && t.clientX < r.right && t.clientY >= r.top && t.clientY < r.bottom;
  }
  function releaseAll() {
    if (!held || !held.size) return;  // (the first layout comes before any finger)
    var all = Array.from(held.values());
    all.forEach(function (t) { released.add(t.identifier); });
    held.clear();
    passOn('touchcancel', all);
  }
  function filterTouch(e) {
    if (passedOn.has(e) || e.target !== canvas) return;
    if (e.cancelable) e.preventDefault();
    if (!canCopyTouches) return;
    e.stopImmediatePropagation();
    var changed = [], ended = [];
    Array.prototype.forEach.call(e.changedTouches, function (t) {
      var id = t.identifier;
      if (e.type === 'touchstart') {
        released.delete(id);
        held.set(id, copy(t));
        changed.push(held.get(id));
      } else if (released.has(id) || !held.has(id)) {
        if (e.type !== 'touchmove') released.delete(id);
      } else if (e.type === 'touchmove' && !onCanvas(t)) {
        held.delete(id);
        released.add(id);
        ended.push(copy(t));
      } else {
        var c = copy(t);
        if (e.type === 'touchmove') held.set(id, c); else held.delete(id);
        changed.push(c);
      }
    });
    Array.prototype.forEach.call(e.touches, function (t) {
      if (held.has(t.identifier) && !changed.some(function (c) { return c.identifier === t.identifier; }))
        held.set(t.identifier, copy(t));
    });
    if (ended.length) passOn('touchend', ended);
    if (changed.length) passOn(e.type, changed);
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    window.addEventListener(type, filterTouch, { capture: true, passive: false });
  });
  // No long-press menu, no text selection, no pinch (older Safari's gesture events), no drags.
  ['contextmenu', 'selectstart', 'gesturestart', 'gesturechange', 'dragstart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); }, { passive: false });
  // The game asks for the mouse pointer while a level is played; a browser grants it only after a
  // click, and a phone has no pointer at all. That refusal is expected, not a fault of the page.
  window.addEventListener('unhandledrejection', function (e) {
    var r = e.reason;
    if (r && r.name === 'NotAllowedError' && /pointer lock/i.test(String(r.message))) e.preventDefault();
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) releaseAll();
    else resumeAudio();  // a browser that suspended the sound for the hidden tab may allow it back
  });
  window.addEventListener('pagehide', releaseAll);
  window.addEventListener('blur', releaseAll);

  // ---- What the game prints ----

  var outcomeHeader = false;
  function report(kind, text) {
    var el = $('outcome');
    el.textContent = text;
    el.className = kind;
    el.hidden = false;
  }
  // The last line the game said about a failure, for the page to show when the run ends.
  var lastFailure = '';
  function onLine(line) {
    if (/^(script line \d+|replay|game|script .*): /.test(line)) lastFailure = line;
    if (outcomeHeader) {
      outcomeHeader = false;
      var outcome = line.trim().split(/\s+/)[1];
      if (outcome === 'won' || outcome === 'lost') {
        report(outcome, outcome + '\n' + line);
        console.log('autopilot ' + outcome + ': ' + line);
        document.title = outcome + ' · ' + document.title;
      }
    }
    if (/^level\s+outcome\s/.test(line)) outcomeHeader = true;
    if (!splashSeen && /^Scene: /.test(line)) {
      splashSeen = true;
      requestAnimationFrame(function () { $('loading').hidden = true; });
    }
  }
  var splashSeen = false;

  // ---- Loading ----

  var bytes = { wasm: [0, 0], data: [0, 0] };
  function megabytes(n) { return (n / 1048576).toFixed(1) + ' MB'; }
  function showProgress() {
    var loaded = bytes.wasm[0] + bytes.data[0], total = bytes.wasm[1] + bytes.data[1];
    if (total > 0) $('loaded').style.width = Math.min(100, (100 * loaded) / total) + '%';
    $('status').textContent = 'Downloading ' + megabytes(loaded) + (total > 0 ? ' of ' + megabytes(total) : '');
  }

  // The answer for a file, its body counting its bytes as they are read.
  function download(url, counter) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      counter[1] = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader || typeof ReadableStream !== 'function') return response;
      var reader = response.body.getReader();
      var body = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (step) {
            if (step.done) {
              controller.close();
              return;
            }
            counter[0] += step.value.length;
            counter[1] = Math.max(counter[1], counter[0]);
            showProgress();
            controller.enqueue(step.value);
          });
        },
        cancel: function (why) { return reader.cancel(why); },
      });
      return new Response(body, { headers: response.headers });
    });
  }

  // The game's code compiles while it downloads, where the browser can (the server must call it
  // application/wasm, as make serve does); else once it is all there.
  function compileGame(response) {
    var type = response.headers.get('Content-Type') || '';
    if (typeof WebAssembly.compileStreaming === 'function' && type.split(';')[0].trim() === 'application/wasm')
      return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  }

  function versioned(file) { return file + '?v=' + build; }

  function start(code, data, files) {
    window.Module = {
      canvas: canvas,
      arguments: args,
      // The code compiled while it came, made a running game with the page's imports.
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(code, imports).then(function (instance) { receive(instance, code); }, function (e) {
          showMessage('The game could not be started', String(e && e.message ? e.message : e), true);
        });
        return {};
      },
      locateFile: versioned,
      getPreloadedPackage: function () { return data; },
      print: function (line) {
        console.log(line);
        onLine(line);
      },
      printErr: function (line) {
        console.warn(line);
        onLine(line);
      },
      setStatus: function (text) {
        var m = /\((\d+)\/(\d+)\)/.exec(text || '');
        if (m) {
          bytes.data = [Number(m[1]), Number(m[2])];
          showProgress();
        }
      },
      monitorRunDependencies: function (left) {
        if (left === 0) $('status').textContent = 'Starting…';
      },
      preRun: [function () {
        var fs = window.Module.FS || window.FS;
        fetched.forEach(function (f, i) { fs.writeFile(f.path, new Uint8Array(files[i])); });
      }],
      gamePlayable: function () { return !upright(); },
      onLinkRefused: offerLink,
      // After the game's first frame: the splash is on the screen. Only then is the offline copy
      // made, which downloads the build once more.
      postMainLoop: function () {
        window.Module.postMainLoop = null;
        performance.mark('game-first-frame');
        $('loading').hidden = true;
        checkContext();
        keepOffline();
      },
      onGameQuit: function (code) {
        console.log('game: ended with ' + code);
        $('loading').hidden = true;
        var ran = runOutcome(code);
        showMessage(ran ? ran.title : 'Thanks for playing',
          code === 0 || (ran && ran.expected) ? 'The game has ended.' : 'The game has ended (code ' + code + ').', true);
        $('stage').hidden = true;
      },
      // main stopped before the first frame (a flag, a script or a recording it cannot use).
      onExit: function (code) {
        console.log('game: ended with ' + code);
        $('loading').hidden = true;
        runOutcome(code);
        showMessage('The game did not start', (lastFailure || 'It stopped') + ' (code ' + code + ')', true);
      },
      // The host has said it on the console already.
      onStoreFailed: function () {
        if (storeNoticeShown) return;
        storeNoticeShown = true;
        showNotice('Your progress cannot be kept in this browser (private browsing or no storage space).', 12);
      },
      onAbort: function (what) {
        showMessage('The game stopped', String(what), true);
      },
    };
    var script = document.createElement('script');
    script.src = versioned('game.js');
    script.onerror = function () { showMessage('The game could not be loaded', 'game.js did not load.', true); };
    document.body.appendChild(script);
  }
  var storeNoticeShown = false;

  // What a run the address asked for came to, on the page and the console: its title, and whether
  // the exit code is one of the run's own outcomes; null for a game.
  function runOutcome(code) {
    if (params.get('autopilot')) {
      var outcome = $('outcome').hidden ? '' : $('outcome').textContent.split('\n')[0];
      return { title: outcome ? 'The autopilot ' + outcome : 'The autopilot stopped', expected: code === 3 };
    }
    var kind = replayUrl ? 'replay' : params.get('script') ? 'script' : null;
    if (!kind) return null;
    // 0: every hash matched or every check held; 1: the state parted or a check failed; 2: a line
    // that cannot be run.
    var words = kind === 'replay' ? ['matched', 'parted', 'stopped'] : ['passed', 'failed', 'stopped'];
    var word = words[Math.min(code, 2)];
    var said = code === 0 ? (kind === 'replay' ? 'replay: every state hash matched' : 'script: every check held')
      : lastFailure || kind + ' stopped';
    report(code === 0 ? 'won' : 'lost', said);
    console.log(kind + ' ' + word + (code === 0 ? '' : ': ' + said));
    return { title: 'The ' + kind + ' ' + word, expected: code <= 2 };
  }

  if (!haveWebAssembly()) {
    refuse('WebAssembly');
    return;
  }
  showProgress();
  var failed = null;
  var files = Promise.all([
    download(versioned('game.wasm'), bytes.wasm).then(function (response) {
      return compileGame(response).catch(function (e) { failed = 'started'; throw e; });
    }),
    download(versioned('game.data'), bytes.data).then(function (r) { return r.arrayBuffer(); }),
  ].concat(fetched.map(function (f) {
    return fetch(f.url).then(function (r) {
      if (!r.ok) throw new Error(f.url + ': ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    });
  })));
  // Asked while the game downloads: a browser's first WebGL context can take a while to make.
  if (!haveWebGL2()) {
    files.catch(function () {});
    refuse('WebGL 2');
    return;
  }
  if (!params.has('headless')) setTimeout(makeAudioEarly, 0);
  files.then(function (got) {
    $('status').textContent = 'Starting…';
    start(got[0], got[1], got.slice(2));
  }).catch(function (e) {
    showMessage('The game could not be ' + (failed || 'downloaded'), String(e && e.message ? e.message : e) +
      (!failed && navigator.onLine === false ? ' (this device is offline)' : ''), true);
  });

  // ---- Offline visits: only where the browser allows a service worker ----

  var keptOffline = false;
  function keepOffline() {
    if (keptOffline || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    keptOffline = true;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.info('No offline copy: ' + e.message);
    });
  }
})();
