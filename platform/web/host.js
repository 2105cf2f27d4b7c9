// The browser host's side in the page, run before the game starts. The page defines `Module` first
// (canvas, print, onGameQuit, ...); this adds what the game's browser host calls:
//   Module.gameStore()              copy the stored files to the browser's database
//   Module.gameKeyboard(on, text)   show or hide the phone's keyboard for an input field
//   Module.gameOpenLink(url)        open a link from the page
//   Module.gamePointerIsMouse()     the player's last pointer was a mouse (only that one is locked)
// and tells the page, when it defines them:
//   Module.onGameQuit(code)         the game has ended (the player quit; 0 won, 3 lost for the autopilot)
//   Module.onStoreFailed(message)   progress cannot be kept in this browser (said once until it can)
//   Module.onLinkRefused(url)       the browser refused to open a link the game opened

// The stored files (settings, log, analytics) live under /data, kept in IndexedDB; the game finds
// them there as $XDG_DATA_HOME/<app>. They are read in before main runs.
var gameDataDir = '/data';
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = gameDataDir;
  FS.mkdir(gameDataDir);
  // Without the database (node, a browser that refuses it) the files live as long as the page.
  if (typeof indexedDB === 'undefined') {
    gameStoreFailed('this browser keeps no stored data');
    return;
  }
  try {
    FS.mount(IDBFS, {}, gameDataDir);
  } catch (e) {
    gameStoreFailed('no stored data in this browser (' + e + ')');
    return;
  }
  addRunDependency('game-stored-files');
  gameSyncfs(true, function (err) {
    // Unreadable stored data is the same as none: the game starts on its defaults.
    if (err) gameStoreFailed('stored progress could not be read (' + (err.message || err) + ')');
    removeRunDependency('game-stored-files');
  });
});

var gameStoreState = { busy: false, again: false, failed: false, retry: null };
var gameStoreRetrySeconds = 5;

// The browser's database may leave a copy unanswered: a write refused for the quota aborts it, and
// emscripten's database file system hears only errors, so it would wait forever (and the game would
// never start, or nothing after would be kept). Past this long the copy counts as failed.
var gameStoreAnswerSeconds = 10;
function gameSyncfs(populate, then) {
  var answered = false;
  function answer(err) {
    if (answered) return;
    answered = true;
    clearTimeout(timer);
    then(err);
  }
  var timer = setTimeout(function () {
    answer(new Error('the browser\'s database did not answer in ' + gameStoreAnswerSeconds + ' s'));
  }, gameStoreAnswerSeconds * 1000);
  FS.syncfs(populate, answer);
}

function gameStoreFailed(why) {
  if (gameStoreState.failed) return;
  gameStoreState.failed = true;
  var message = 'Progress cannot be kept in this browser: ' + why;
  console.warn(message);
  if (typeof Module.onStoreFailed === 'function') Module.onStoreFailed(message);
  if (runtimeInitialized) Module.ccall('game_web_store_failed', null, ['string'], [message]);
}

// One copy at a time; a save during a copy is copied right after it. A failed copy is tried again
// until one succeeds: nothing the game saved is dropped.
Module.gameStore = function () {
  var state = gameStoreState;
  if (typeof indexedDB === 'undefined') return;
  if (state.busy) {
    state.again = true;
    return;
  }
  if (state.retry !== null) {
    clearTimeout(state.retry);
    state.retry = null;
  }
  state.busy = true;
  gameSyncfs(false, function (err) {
    state.busy = false;
    if (err) {
      gameStoreFailed('saving failed (' + (err.message || err) + '); trying again');
      if (!state.again) state.retry = setTimeout(Module.gameStore, gameStoreRetrySeconds * 1000);
    } else {
      state.failed = false;
    }
    if (state.again) {
      state.again = false;
      Module.gameStore();
    }
  });
};

// The phone's keyboard appears for a focused text input of the page: a hidden one mirrors the
// game's field, and what changes in it is typed into the game ("\b" deletes, "\n" ends).
var gameInput = null;
function gameMakeInput() {
  var input = document.createElement('input');
  input.type = 'text';
  input.setAttribute('autocomplete', 'off');
  input.setAttribute('autocorrect', 'off');
  input.setAttribute('autocapitalize', 'off');
  input.setAttribute('spellcheck', 'false');
  input.setAttribute('aria-label', 'Text for the game');
  // Out of sight but focusable; 16px keeps phones from zooming the page to it.
  input.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;' +
    'padding:0;font-size:16px;pointer-events:none;';
  var shown = '';
  function type(text) {
    if (text) Module.ccall('game_web_type', null, ['string'], [text]);
  }
  input.addEventListener('input', function () {
    var now = input.value, same = 0;
    while (same < shown.length && same < now.length && shown[same] === now[same]) same++;
    type('\b'.repeat(shown.length - same) + now.slice(same));
    shown = now;
  });
  // Keys typed here are the field's, not the game's controls.
  function keep(e) {
    e.stopPropagation();
  }
  input.addEventListener('keydown', function (e) {
    keep(e);
    if (e.key === 'Enter') {
      e.preventDefault();
      type('\n');
    }
  });
  input.addEventListener('keyup', keep);
  input.addEventListener('keypress', keep);
  input.gameShow = function (text) {
    input.value = shown = text;
    input.focus({ preventScroll: true });
  };
  document.body.appendChild(input);
  return input;
}

Module.gameKeyboard = function (on, text) {
  if (typeof document === 'undefined') return;
  if (on) {
    gameInput = gameInput || gameMakeInput();
    gameInput.gameShow(text);
  } else if (gameInput) {
    gameInput.blur();
  }
};

Module.gameOpenLink = function (url) {
  if (typeof window === 'undefined') return false;
  // A mail link goes to the mail app without leaving a blank tab behind.
  if (/^mailto:/i.test(url)) {
    window.location.href = url;
    return true;
  }
  var opened = window.open(url, '_blank');
  if (opened) {
    opened.opener = null;
    return true;
  }
  // A browser that opens tabs only from a tap itself (the game hears the tap a frame later): the
  // page offers the link to tap.
  if (typeof Module.onLinkRefused === 'function') {
    Module.onLinkRefused(url);
    return true;
  }
  return false;
};

// A finger or a pen has no pointer to lock: the game asks for the lock only while a mouse is used.
// Until the player points at all, a device whose main pointer is fine (a mouse) counts as one.
var gamePointerMouse = typeof matchMedia === 'function' && matchMedia('(pointer: fine)').matches;
if (typeof window !== 'undefined') {
  ['pointerdown', 'pointermove'].forEach(function (type) {
    window.addEventListener(type, function (e) { gamePointerMouse = e.pointerType === 'mouse'; }, true);
  });
}
Module.gamePointerIsMouse = function () {
  return gamePointerMouse;
};
