// The page's side of the browser build: reads the options from the address, draws the screen into the
// canvas (sized by screen_fill.js), turns the key events into the game's keys, sounds the speaker through
// Web Audio, publishes how the program ended in window.rimblaze and shows the end panel, whose "Play
// again" starts a new session in the same page. Touch controls (touch.js) enter through window.rimblazeInput.
'use strict';
(function() {
  var query = new URLSearchParams(location.search);
  // --- The options from the address, each read by one rule of the table and each refused the same way:
  // a number is a number however it is written (?scale=01 as ?players=02), an empty value is a bad value.
  function number(lo, hi) {
    return function(v) { return /^[0-9]+$/.test(v) && Number(v) >= lo && Number(v) <= hi ? Number(v) : undefined; };
  }
  function oneOf(words) {
    return function(v) { return words.indexOf(v) >= 0 ? v : undefined; };
  }
  var OPTIONS = [  // [the option, what it takes (told when refused), its reader: the value, or undefined]
    ['seed', 'needs a number 0 to 4294967295', number(0, 4294967295)],
    ['scale', 'needs a number 1 to 16 or fill', function(v) { return v === 'fill' ? v : number(1, 16)(v); }],
    ['players', 'takes 1 or 2', number(1, 2)],
    ['adapter', 'takes vga, ega or none', oneOf(['vga', 'ega', 'none'])],
    ['trace', 'takes 0 or 1', number(0, 1)],
    ['headless', 'takes 0 or 1', number(0, 1)],
    ['touch', 'takes 0 or 1', number(0, 1)],
    ['script', 'needs the address of a script', function(v) { return v === '' ? undefined : v; }],
    ['online', 'takes host', oneOf(['host'])],  // online: this page makes a room (online.js), ...
    ['join', 'needs a room code of letters and digits',  // ... or joins one
     function(v) { return /^[A-Za-z0-9]{4,16}$/.test(v) ? v.toUpperCase() : undefined; }],
  ];
  var options = {}, badOption = null;  // the values taken; the first refusal, in the page's words
  OPTIONS.forEach(function(o) {
    if (!query.has(o[0])) return;
    var value = query.get(o[0]), taken = o[2](value);
    if (taken === undefined) {
      if (badOption === null) badOption = '?' + o[0] + '= ' + o[1] + ', not "' + value + '"';
    } else {
      options[o[0]] = taken;
    }
  });
  if (badOption === null && options.headless === 1 && options.script === undefined) {
    badOption = '?headless=1 needs ?script=URL too (no one can press a key in a game played headless)';
  }
  window.rimblazeOptions = options;  // touch.js reads its own there
  var headless = options.headless === 1;
  var twoPlayers = options.players === 2;
  var scripted = options.script !== undefined;
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var screen = window.RimBlazeScreen(canvas, stage);
  var state;  // window.rimblaze: what the session did, made afresh for each one
  function freshState() {
    state = window.rimblaze = {done: false, firstFrameMs: null, timing: [], shots: [], output: '',
                               audio: null, tones: 0,  // the sound's state and the tones it sounded
                               presses: 0,             // the keys pressed by the player, of every kind
                               draws: 0};              // the rectangles put on the canvas
    if (typeof muted !== 'undefined') state.muted = muted;  // F3's silence goes on into the next session
  }
  freshState();

  // --- The screen: as large as the page allows (screen_fill.js), or sharp whole numbers, the page's choice.
  function layout() { screen.layout(); }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  var sharp = document.getElementById('sharp');
  sharp.checked = screen.isSharp();
  sharp.addEventListener('change', function() {
    screen.setSharp(sharp.checked);
    sharp.blur();  // the keys belong to the game again
    canvas.focus();
  });
  layout();

  var picture = null, pictureBuffer = null, picturePtr = 0, pictureHeight = 0;
  function draw(buffer, ptr, height, x, y, w, h) {
    // One ImageData over the host's picture; only the changed rectangle is copied onto the canvas.
    if (picture === null || buffer !== pictureBuffer || ptr !== picturePtr || height !== pictureHeight) {
      picture = new ImageData(new Uint8ClampedArray(buffer, ptr, 640 * height * 4), 640, height);
      pictureBuffer = buffer; picturePtr = ptr; pictureHeight = height;
    }
    screen.draw(picture, x, y, w, h);
    state.draws++;
    if (state.firstFrameMs === null) state.firstFrameMs = performance.now();  // since the page was asked for
  }
  function resize(height) {
    screen.resize(height);
    picture = null;
  }

  // --- Full screen: the button or Alt+Enter.
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  }
  document.getElementById('full').addEventListener('click', function(e) {
    toggleFullscreen();
    e.currentTarget.blur();  // the keys belong to the game again
    canvas.focus();
  });

  // --- One player or two: chosen for the session, so the choice starts the page again with it.
  var playersBox = document.getElementById('players'), asked = false;
  playersBox.checked = twoPlayers;
  playersBox.addEventListener('change', function() {
    var question = 'Leave the match in progress for a game of ' + (playersBox.checked ? 'two' : 'one') +
                   '? It is kept as left.';
    if (matchOpen() && !window.confirm(question)) {
      playersBox.checked = !playersBox.checked;
      playersBox.blur();
      canvas.focus();
      return;
    }
    asked = true;  // the browser need not ask again
    var next = new URLSearchParams(location.search);
    if (playersBox.checked) {
      next.set('players', '2');
    } else {
      next.delete('players');
    }
    location.search = next.toString();
  });
  if (twoPlayers) {
    document.querySelectorAll('.one').forEach(function(e) { e.hidden = true; });
    document.querySelectorAll('.two').forEach(function(e) { e.hidden = false; });
    // Either Ctrl held with W closes the tab before the page hears of it: while two play, the browser
    // asks first.
    window.addEventListener('beforeunload', function(e) {
      if (!running || asked === true) return;
      e.preventDefault();
      e.returnValue = '';
    });
  }

  // --- The speaker: a square wave, started at the first key (browsers allow sound only after one).
  var audio = null, oscillator = null, gain = null, lastHz = 0;
  // Where game time lands on the audio clock: the first change after a silence is placed by its due
  // time, a little ahead (the page's waits wake late), and each change after it at its game-time
  // distance from that one, so a sweep's 1 ms steps each sound 1 ms however the page's timers wake.
  var AheadS = 0.012, anchorMs = -1, anchorT = 0, sounding = false;
  function audioTimeOf(gameMs, dueMs) {
    var now = audio.currentTime;
    if (gameMs < 0) {
      anchorMs = -1;
      return now;
    }
    var fresh = now + Math.max(0, dueMs - performance.now()) / 1000 + AheadS;
    var kept = anchorMs < 0 ? -1 : anchorT + (gameMs - anchorMs) / 1000;
    // Kept unless late, or a new sound starts with the clocks drifted more than 5 ms apart.
    if (kept < now || (!sounding && Math.abs(kept - fresh) > 0.005)) {
      anchorMs = gameMs;
      anchorT = fresh;
      return fresh;
    }
    return kept;
  }
  function startAudio() {
    if (audio !== null || headless) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start();
    speaker(lastHz);
  }
  // F3 and the menu turn the page's sound off and on (the page's volume, not the game's own option); the
  // menu sets its volume. Both remembered in the browser's storage.
  var muted = false, volume = 100;
  try {
    muted = localStorage.getItem('rimblaze.mute') === '1';
    var keptVolume = localStorage.getItem('rimblaze.volume');
    if (keptVolume !== null && /^[0-9]+$/.test(keptVolume)) volume = Math.min(100, Number(keptVolume));
  } catch (e) { /* storage refused */ }
  state.muted = muted;
  function loudness() { return 0.08 * volume / 100; }
  function soundChanged() {
    if (audio !== null) gain.gain.setTargetAtTime(sounding && !muted ? loudness() : 0, audio.currentTime, 0.0007);
  }
  function speaker(hz, gameMs, dueMs) {
    lastHz = hz;
    if (audio === null) return;
    if (hz > 0) state.tones++;
    state.audio = audio.state;
    var t = audioTimeOf(gameMs === undefined ? -1 : gameMs, dueMs);
    sounding = hz > 0;
    // For the checks: the audio time each game millisecond was put at.
    if (gameMs >= 0 && (state.schedule = state.schedule || []).length < 4000) state.schedule.push([gameMs, t]);
    if (hz > 0) oscillator.frequency.setValueAtTime(hz, t);
    gain.gain.setTargetAtTime(hz > 0 && !muted ? loudness() : 0, t, 0.0007);  // a short ramp, so that edges do not click
  }

  // --- Keys: each physical key once down and once up; the browser's own repeats are left out, since
  // the game repeats a held key on its own clock.
  var queue = [], held = new Map(), running = false;
  // Whether the page has the keyboard, by its own focus and blur events (and any key it is given):
  // document.hasFocus() says false in some headless and embedded browsers even for the page in front.
  var keyboardFocus = true;
  window.addEventListener('focus', function() { keyboardFocus = true; });
  var pageKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Backspace', 'Tab',
                          'Enter', 'NumpadEnter', 'PageUp', 'PageDown', 'Home', 'End', 'AltLeft', 'AltRight',
                          'Slash', 'Quote', 'F1', 'F2', 'F3', 'F4', 'F6', 'F7', 'F10', 'Pause']);
  // The page's own keys, as in the window: F1 the keys on screen, Pause or F2 the pause, F4 the menu,
  // F3 the sound (the page's own). The game works them, so that its clock stands still and each one says
  // what it did over the picture. Never the game's keys.
  var PORT_KEYS = {F1: PAGE_PORT_KEY.HELP, F2: PAGE_PORT_KEY.PAUSE, Pause: PAGE_PORT_KEY.PAUSE, F4: PAGE_PORT_KEY.MENU,
                   F3: PAGE_PORT_KEY.SOUND};
  function gameHasFocus() {
    var a = document.activeElement;
    return running && (a === null || a === document.body || a === canvas || a === stage);
  }
  function typedChar(e) {
    if ((e.ctrlKey || e.metaKey) && !e.getModifierState('AltGraph')) return 0;
    if (e.key.length !== 1) return 0;  // "Enter", "Shift", "ArrowUp": no character
    var ch = e.key.charCodeAt(0);
    return ch <= 0xFF ? ch : 0;
  }
  window.addEventListener('keydown', function(e) {
    keyboardFocus = true;
    if (!gameHasFocus()) return;
    startAudio();
    if (pageKeys.has(e.code)) e.preventDefault();
    if ((e.code === 'Enter' || e.code === 'NumpadEnter') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (PORT_KEYS[e.code] && !e.altKey) {
      if (!e.repeat) queue.push({kind: PAGE_KEY.PORT, port: PORT_KEYS[e.code]});
      return;
    }
    if (e.repeat || held.has(e.code) || e.code === '') return;
    held.set(e.code, true);
    state.presses++;
    queue.push({kind: PAGE_KEY.DOWN, code: e.code, numLock: e.getModifierState('NumLock')});
    var ch = typedChar(e);
    if (ch !== 0) queue.push({kind: PAGE_KEY.CHAR, ch: ch});
  }, true);
  window.addEventListener('keyup', function(e) {
    if (pageKeys.has(e.code) && gameHasFocus()) e.preventDefault();
    if (!held.has(e.code)) return;
    held.delete(e.code);
    queue.push({kind: PAGE_KEY.UP, code: e.code});
  }, true);
  // --- Gamepads, as in the window: the d-pad and the left stick (past a dead zone) are the arrow keys,
  // A and Start are Enter, X is Ctrl, Y is Space, B is N (the "no" of "Play Again ?"), Back is Esc.
  // They are looked at when the game takes its keys, at most every 8 ms, once a pad has been seen.
  // With two players a pad of the second player is his keys: the d-pad and the stick are W S A D, A and
  // X the left Shift, Start Enter. Two pads or more: the first plays the first player (its X the right
  // Ctrl), the others the second; a single pad plays the second.
  var PAD_KEYS = [  // [the key's KeyboardEvent.code, the character it types, the standard buttons]
    ['ArrowUp', 0, [12]], ['ArrowDown', 0, [13]], ['ArrowLeft', 0, [14]], ['ArrowRight', 0, [15]],
    ['Enter', 0, [0, 9]], ['ControlLeft', 0, [2]], ['Space', 32, [3]], ['KeyN', 110, [1]], ['Escape', 0, [8]]];
  var SECOND_PAD_KEYS = [
    ['KeyW', 0, [12]], ['KeyS', 0, [13]], ['KeyA', 0, [14]], ['KeyD', 0, [15]],
    ['Enter', 0, [9]], ['ShiftLeft', 0, [0, 2]], ['Space', 32, [3]], ['KeyN', 110, [1]], ['Escape', 0, [8]]];
  if (twoPlayers) {
    // The first player's X is his shoot key of a game of two, the right Ctrl.
    PAD_KEYS[5] = ['ControlRight', 0, [2]];
    PAD_KEYS = PAD_KEYS.concat(SECOND_PAD_KEYS.map(function(k) { return k.concat([true]); }));
  }
  var DEAD_ZONE = 12000 / 32767;
  // Each key the pads can stand for, once ([its code, the character it types]): both players' pads have
  // an Enter, and one Enter press is what they hold together.
  var PAD_CODES = [];
  PAD_KEYS.forEach(function(k) {
    if (!PAD_CODES.some(function(c) { return c[0] === k[0]; })) PAD_CODES.push([k[0], k[1]]);
  });
  var padSeen = false, padLooked = 0, padHeld = PAD_CODES.map(function() { return false; });
  // Guide (button 16), or Back and Start together, is the pause; Back and Start count alone only a
  // moment after they went down, so that pressing both never leaves the match first.
  var COMBO_MS = 120, padGuide = false, padCombo = false, comboSince = [null, null], comboCounted = [false, false];
  window.addEventListener('gamepadconnected', function() {
    padSeen = true;
    document.getElementById('pad').hidden = false;
  });
  function pollPads(force) {
    if (!padSeen || !navigator.getGamepads) return;
    var now = performance.now();
    if (!force && now - padLooked < 8) return;
    padLooked = now;
    var down = PAD_KEYS.map(function() { return false; });  // by entry of PAD_KEYS
    var guide = false, back = false, start = false;
    if (gameHasFocus() && keyboardFocus && !document.hidden) {
      var pads = Array.prototype.filter.call(navigator.getGamepads(), function(pad) { return pad && pad.connected; });
      pads.forEach(function(pad, n) {
        var second = twoPlayers && (n > 0 || pads.length === 1);
        var first = -1;  // the pad's own Up, the first of its four directions
        var pressed = function(b) { return pad.buttons[b] && pad.buttons[b].pressed; };
        guide = guide || pressed(16);
        back = back || pressed(8);
        start = start || pressed(9);
        PAD_KEYS.forEach(function(k, i) {
          if (!!k[3] !== second) return;
          if (first < 0) first = i;
          k[2].forEach(function(b) { if (b !== 8 && b !== 9 && pressed(b)) down[i] = true; });
        });
        var x = pad.axes[0] || 0, y = pad.axes[1] || 0;
        if (y < -DEAD_ZONE) down[first] = true;
        if (y > DEAD_ZONE) down[first + 1] = true;
        if (x < -DEAD_ZONE) down[first + 2] = true;
        if (x > DEAD_ZONE) down[first + 3] = true;
      });
    }
    if (guide && !padGuide) queue.push({kind: PAGE_KEY.PORT, port: PAGE_PORT_KEY.PAUSE});
    padGuide = guide;
    if (back && start && !padCombo) {
      padCombo = true;
      queue.push({kind: PAGE_KEY.PORT, port: PAGE_PORT_KEY.PAUSE});
    }
    [back, start].forEach(function(held, i) {  // Esc, Enter
      var counts = false;
      if (held) {
        if (comboSince[i] === null) { comboSince[i] = now; comboCounted[i] = false; }
        counts = !padCombo && now - comboSince[i] >= COMBO_MS;
        comboCounted[i] = comboCounted[i] || counts;
      } else if (comboSince[i] !== null) {
        counts = !padCombo && !comboCounted[i];  // a quick press alone still counts, once
        comboSince[i] = null;
      }
      if (counts) down[i === 0 ? 8 : 4] = true;
    });
    if (!back && !start) padCombo = false;
    PAD_CODES.forEach(function(k, i) {
      var isDown = PAD_KEYS.some(function(e, j) { return down[j] && e[0] === k[0]; });
      if (isDown === padHeld[i]) return;
      padHeld[i] = isDown;
      if (isDown) {
        startAudio();
        state.presses++;
        queue.push({kind: PAGE_KEY.DOWN, code: k[0], numLock: false});
        if (k[1] !== 0) queue.push({kind: PAGE_KEY.CHAR, ch: k[1]});
      } else {
        queue.push({kind: PAGE_KEY.UP, code: k[0]});
      }
    });
  }

  // Keys held when the page loses the keyboard would never see their release: let them go now.
  function releaseAll() {
    held.forEach(function(_, code) { queue.push({kind: PAGE_KEY.UP, code: code}); });
    held.clear();
    padHeld.forEach(function(h, i) {
      if (h) queue.push({kind: PAGE_KEY.UP, code: PAD_CODES[i][0]});
      padHeld[i] = false;
    });
  }
  window.addEventListener('blur', function() {
    keyboardFocus = false;
    releaseAll();
  });
  document.addEventListener('visibilitychange', function() { if (document.hidden) releaseAll(); });
  canvas.addEventListener('pointerdown', function() { startAudio(); canvas.focus(); });

  // --- Other controls (the touch screen's) enter as the keys they stand for, as the gamepad does: code is
  // a KeyboardEvent.code, ch the character the key types on a US keyboard (0 for none).
  window.rimblazeInput = {
    press: function(code, ch) {
      if (!running) return;
      startAudio();
      state.presses++;
      queue.push({kind: PAGE_KEY.DOWN, code: code, numLock: false});
      if (ch) queue.push({kind: PAGE_KEY.CHAR, ch: ch});
    },
    release: function(code) {
      if (running) queue.push({kind: PAGE_KEY.UP, code: code});
    },
    running: function() { return running; },
    // One of the page's own keys (1 the help, 2 the pause, 3 the menu, 4 the sound), from a control.
    port: function(which) {
      if (!running) return;
      startAudio();
      queue.push({kind: PAGE_KEY.PORT, port: which});
    },
  };

  // --- The menu (page_menu.js shows its button): the settings it changes are kept here at once.
  var KEPT = ['mute', 'volume', 'sharp', 'aspect'];
  function keptSettings() {
    var lines = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var name = localStorage.key(i);
        if (!/^rimblaze\./.test(name)) continue;
        var setting = name.slice(9);
        if (KEPT.indexOf(setting) >= 0 || /^key2?_/.test(setting)) lines.push(setting + '=' + localStorage.getItem(name));
      }
    } catch (e) { /* storage refused: the defaults */ }
    return lines.join('\n');
  }
  function applySetting(name, value) {
    try { localStorage.setItem('rimblaze.' + name, value); } catch (e) { /* kept for this visit only */ }
    if (name === 'mute') {
      muted = state.muted = value === '1';
      soundChanged();
    } else if (name === 'volume') {
      volume = Number(value);
      soundChanged();
    } else if (name === 'sharp') {
      sharp.checked = value === '1';
      screen.setSharp(sharp.checked);
    } else if (name === 'aspect') {
      screen.setAspect(value === 'on');
    }
  }
  // What stands over the game (0 nothing, 1 the pause, 2 the help, 3 the menu), for the page's controls.
  function heldOver(what) {
    state.held = what;
    document.documentElement.classList.toggle('held', what !== 0);
    document.documentElement.classList.toggle('paused', what === 1);
  }

  // --- The page left (reloaded, closed, or started again with another number of players): the match open
  // is kept as left, as the window keeps one whose window was closed. Scripted sessions keep nothing.
  function matchOpen() {
    var open = running && !scripted && window.Module && Module._rimblaze_page_match_open;
    return !!open && Module._rimblaze_page_match_open() === 1;
  }
  window.addEventListener('pagehide', function() {
    if (matchOpen()) Module._rimblaze_page_leaving();
  });

  // --- How the program ended: published, and shown in the end panel in place of the picture, with the
  // replay files offered as downloads.
  var ended = document.getElementById('ended'), downloads = document.getElementById('downloads');
  function offer(name, blob) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name.replace(/^.*\//, '');
    a.textContent = a.download;
    downloads.appendChild(a);
  }
  function finish(code, trace) {
    running = false;
    releaseAll();
    queue.length = 0;
    speaker(0);
    state.code = code;
    state.trace = trace;
    document.getElementById('output').textContent = state.output;
    stage.hidden = true;
    ended.hidden = false;
    document.documentElement.classList.add('ended');
    document.documentElement.classList.remove('playing');
    if (trace !== null) offer('trace.txt', new Blob([trace], {type: 'text/plain'}));
    if (state.record) offer('record.script', new Blob([state.record], {type: 'text/plain'}));
    var seed = /--seed (\d+)/.exec(state.record || '');
    document.getElementById('seed').textContent = seed ? seed[1] : 'N';
    // The record for players, outside the fold: the same file as the one offered under "For testing".
    document.getElementById('seed-window').textContent = seed ? seed[1] : 'N';
    document.getElementById('record-offer').hidden = !state.record;
    if (state.record) {
      var recordLink = document.getElementById('record-link');
      recordLink.href = downloads.lastChild.href;
      recordLink.download = 'record.script';
    }
    state.shots.forEach(function(s) {
      var bytes = atob(s.png.split(',')[1]), png = new Uint8Array(bytes.length);
      for (var i = 0; i < bytes.length; i++) png[i] = bytes.charCodeAt(i);
      offer(s.file, new Blob([png], {type: 'image/png'}));
    });
    document.getElementById('files-what').hidden = downloads.childNodes.length === 0;
    state.done = true;
    document.getElementById('again').focus();
  }
  // A new session with the same options, in this page: the program is loaded afresh (from the browser's
  // cache) over a new Module; the name it kept is read back from the browser's storage as at a reload.
  document.getElementById('again').addEventListener('click', function() {
    if (window.rimblazeApp && window.rimblazeApp.updated()) {
      location.reload();  // a new build came meanwhile: its page, not this one, plays the next session
      return;
    }
    Array.prototype.forEach.call(downloads.querySelectorAll('a'), function(a) { URL.revokeObjectURL(a.href); });
    downloads.textContent = '';
    ended.hidden = true;
    stage.hidden = false;
    document.documentElement.classList.remove('ended');
    freshState();
    layout();
    startSession();
  });

  // --- A program that cannot load (a file missing, or the files of two builds together, as while a new
  // build is being put on the server) or stops under the browser: one line in place of the picture, and
  // Reload. The reason is published and written on the console too.
  var loading = false;  // the program's files are loading: an error of theirs is a failure to load
  function failed(why) {
    if (state.done) return;
    var reason = String(why && why.message ? why.message : why).split('\n')[0];
    if (reason.length > 200) reason = reason.slice(0, 200) + '...';
    var line = (loading ? 'The game did not load' : 'The game stopped') + ' (' + reason + ').';
    console.warn('rimblaze: ' + line);
    running = loading = false;
    releaseAll();
    queue.length = 0;
    speaker(0);
    state.code = 1;
    state.failed = line;
    state.output += 'rimblaze: ' + line + '\n';
    document.getElementById('failed-text').textContent = line;
    stage.hidden = true;
    document.getElementById('failed').hidden = false;
    document.documentElement.classList.add('ended');
    document.documentElement.classList.remove('playing');
    state.done = true;
    document.getElementById('reload').focus();
  }
  document.getElementById('reload').addEventListener('click', function() { location.reload(); });
  window.addEventListener('error', function(e) {
    if (loading) failed(e.message || 'a file of the game is missing');
  });

  var SCRIPT_WAIT_S = 10;  // a script not read whole after this long is given up
  function refuse(line) {
    state.output = 'rimblaze: ' + line + '\n';
    finish(2, null);
  }

  // --- A session: the program loaded over a new Module with the options from the address.
  function startSession() {
    picture = null;
    running = true;
    document.documentElement.classList.add('playing');
    window.Module = {
      arguments: [],
      page: {
        nextKey: function() {
          if (queue.length === 0) pollPads(false);
          return queue.shift();
        },
        resize: resize,
        draw: draw,
        shot: function(file) { state.shots.push({file: file, png: screen.capture()}); },
        speaker: speaker,
        timing: function(gameMs, wallMs) {
          // The last few minutes are enough for the checks and the bench; memory stays flat.
          if (state.timing.length >= 20000) state.timing.splice(0, 10000);
          state.timing.push([gameMs, wallMs]);
        },
        record: function(text) { state.record = text; },
        releaseAll: releaseAll,
        // The player's storage (the name, the matches) is used, or, in a scripted session, left alone.
        keeps: !scripted,
        keepMatch: function(line) { window.rimblazeStorage.keep(line); },
        storageRefused: function(why) { window.rimblazeStorage.refused(why); },
        history: function(summary) {
          state.history = summary;
          document.getElementById('history-text').textContent = summary;
          document.getElementById('history').hidden = false;
        },
        finish: finish,
        settings: keptSettings,
        setting: applySetting,
        held: heldOver,
        // Whether the page has its player: online, a page without the keyboard holds both games.
        focused: function() { return keyboardFocus; },
        // Online: the line over the game while it waits for the friend, said in the panel too.
        onlineLine: function(line) {
          state.onlineLine = line;
          if (window.rimblazeOnline && window.rimblazeOnline.say) window.rimblazeOnline.say(line);
        },
      },
      onAbort: failed,
      onRuntimeInitialized: function() { loading = false; },
      print: function(line) { state.output += line + '\n'; console.log(line); },
      printErr: function(line) { state.output += line + '\n'; console.warn(line); },
      preRun: [],
    };

    // --- The options from the address, as on the command line (checked at the top).
    var args = Module.arguments;
    if (headless) args.push('--headless');
    if (options.seed !== undefined) args.push('--seed', String(options.seed));
    if (options.scale === 'fill') {
      screen.setScale(Infinity, true);  // for this visit, over the page's own choice: the fill ...
    } else if (options.scale !== undefined) {
      screen.setScale(options.scale, false);  // ... or sharp at most N times
    }
    if (options.trace === 1) args.push('--trace', '/trace.txt');
    if (options.adapter !== undefined) args.push('--adapter', options.adapter);
    if (twoPlayers) args.push('--players', '2');
    if (options.online === 'host') args.push('--online', 'host');
    if (options.join !== undefined) args.push('--online', 'join', options.join);
    if (!scripted) {
      // The matches kept in the browser's storage, for the history panel, before the program starts.
      Module.preRun.push(function() {
        Module.addRunDependency('matches');
        window.rimblazeStorage.matches().then(function(lines) {
          if (lines.length > 0) Module.FS.writeFile('/history.tsv', lines.join(''));
          Module.removeRunDependency('matches');
        });
      });
    }
    function load() {
      var old = document.getElementById('program');
      if (old) {
        old.remove();  // the last session's, which has ended
        // The program's script declares its state with top-level vars, and a var declared again without a
        // value keeps the last one: its guard against running twice is cleared, and its table lookup.
        window.calledRun = undefined;
        window.functionsInTableMap = undefined;
      }
      var s = document.createElement('script');
      s.id = 'program';
      s.src = 'rimblaze.js';
      s.onerror = function() { failed('rimblaze.js is missing'); };
      loading = true;
      document.body.appendChild(s);
    }
    if (badOption !== null) {
      refuse(badOption);
    } else if (scripted) {
      var address = options.script;
      var abort = window.AbortController ? new AbortController() : null;
      var waited = setTimeout(function() { if (abort) abort.abort(); }, SCRIPT_WAIT_S * 1000);
      var answered = false;  // the server answered: only the script's text is late
      fetch(address, abort ? {signal: abort.signal} : {}).then(function(r) {
        answered = true;
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then(function(text) {
        clearTimeout(waited);
        Module.preRun.push(function() {
          Module.FS.writeFile('/script.txt', text);
          // The game's messages name the script by the address it was given, not the file it was put in.
          ENV.RIMBLAZE_SCRIPT_NAME = address;
        });
        args.push('--script', '/script.txt');
        load();
      }).catch(function(err) {
        clearTimeout(waited);
        var why = err.name !== 'AbortError' ? err.message
                  : answered ? 'not complete within ' + SCRIPT_WAIT_S + ' s' : 'no answer in ' + SCRIPT_WAIT_S + ' s';
        refuse('cannot read script ' + address + ': ' + why);
      });
    } else {
      load();
    }
    canvas.focus();
  }
  startSession();
})();
