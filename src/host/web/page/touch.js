// Touch controls, on a touch screen or whenever the address asks with ?touch=1 (?touch=0 never): a pad of
// eight directions (the arrow keys held), Shoot (Enter), the keys the screens ask for (Enter, Space, Esc,
// Y, N) and a letter pad for the name. Each finger is followed on its own, so running and shooting go
// together; every touch enters as the key it stands for (window.rimblazeInput), as a keyboard's would,
// so a record made by touch replays natively. While the game is played the page does not scroll, zoom,
// select, offer its long-press menu or pull to refresh.
'use strict';
(function() {
  var asked = (window.rimblazeOptions || {}).touch;  // 0, 1 or none, as page.js read it from the address
  // A phone or tablet, whose main pointer is a finger; a laptop with a touch screen keeps its keys.
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  if (asked === 0 || (asked !== 1 && !coarse)) return;
  var input = window.rimblazeInput;
  var root = document.documentElement;
  root.classList.add('touch');
  window.rimblazeTouch = {action: action};  // for the page's other touch keys (page_menu.js)
  var game = document.getElementById('game'), stage = document.getElementById('stage');

  // Several controls may hold the same key (Shoot and Enter): it is released when the last lets go.
  var holds = new Map();
  function press(code, ch) {
    var n = holds.get(code) || 0;
    holds.set(code, n + 1);
    if (n === 0) input.press(code, ch);
  }
  function release(code) {
    var n = holds.get(code) || 0;
    if (n === 0) return;
    if (n === 1) {
      holds.delete(code);
      input.release(code);
    } else {
      holds.set(code, n - 1);
    }
  }
  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  // --- The pad: the finger's direction from its middle, in eight sectors; near the middle, none.
  var move = element('div', '', '');
  move.id = 'touch-move';
  var pad = element('div', 'dpad', '');
  var ARROWS = [['ArrowRight', '\u25b6', 88, 50], ['ArrowDown', '\u25bc', 50, 88], ['ArrowLeft', '\u25c0', 12, 50],
                ['ArrowUp', '\u25b2', 50, 12]];  // the key, its mark, where the mark sits (% of the pad)
  var marks = {};
  ARROWS.forEach(function(a) {
    var mark = element('span', '', a[1]);
    mark.style.left = a[2] + '%';
    mark.style.top = a[3] + '%';
    pad.appendChild(mark);
    marks[a[0]] = mark;
  });
  move.appendChild(pad);
  // Sector 0 is to the right, counted clockwise (the screen's y grows downwards).
  var SECTORS = [['ArrowRight'], ['ArrowRight', 'ArrowDown'], ['ArrowDown'], ['ArrowDown', 'ArrowLeft'], ['ArrowLeft'],
                 ['ArrowLeft', 'ArrowUp'], ['ArrowUp'], ['ArrowUp', 'ArrowRight']];
  var padFinger = null, padKeys = [];
  function steer(keys) {
    padKeys.forEach(function(k) {
      if (keys.indexOf(k) < 0) {
        release(k);
        marks[k].classList.remove('on');
      }
    });
    keys.forEach(function(k) {
      if (padKeys.indexOf(k) < 0) {
        press(k, 0);
        marks[k].classList.add('on');
      }
    });
    padKeys = keys;
  }
  function aim(e) {
    var r = pad.getBoundingClientRect();
    var dx = e.clientX - (r.left + r.width / 2), dy = e.clientY - (r.top + r.height / 2);
    if (Math.hypot(dx, dy) < r.width * 0.15) return steer([]);
    var sector = (Math.round(Math.atan2(dy, dx) / (Math.PI / 4)) + 8) % 8;
    steer(SECTORS[sector]);
  }
  pad.addEventListener('pointerdown', function(e) {
    e.preventDefault();
    if (padFinger !== null || !input.running()) return;
    padFinger = e.pointerId;
    try { pad.setPointerCapture(e.pointerId); } catch (err) { /* followed while it stays on the pad */ }
    aim(e);
  });
  pad.addEventListener('pointermove', function(e) {
    if (e.pointerId === padFinger) aim(e);
  });
  function padUp(e) {
    if (e.pointerId !== padFinger) return;
    padFinger = null;
    steer([]);
  }
  ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(t) { pad.addEventListener(t, padUp); });

  // --- The keys: each held while its finger stays down.
  function key(label, code, ch, className) {
    var b = element('button', className || '', label);
    b.type = 'button';
    b.tabIndex = -1;  // a tap leaves the keyboard's focus with the game
    var fingers = new Set();
    b.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      if (!input.running() || fingers.has(e.pointerId)) return;
      fingers.add(e.pointerId);
      try { b.setPointerCapture(e.pointerId); } catch (err) { /* released where it lifts */ }
      b.classList.add('on');
      press(code, ch);
    });
    function up(e) {
      if (!fingers.delete(e.pointerId)) return;
      if (fingers.size === 0) b.classList.remove('on');
      release(code);
    }
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(t) { b.addEventListener(t, up); });
    return b;
  }
  function action(label, className, run) {
    var b = element('button', className || '', label);
    b.type = 'button';
    b.tabIndex = -1;
    // On the finger's lift: the touches of the controls make no clicks (their default is held back).
    var down = null;
    b.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      down = e.pointerId;
    });
    b.addEventListener('pointerup', function(e) {
      if (e.pointerId !== down) return;
      down = null;
      run();
    });
    b.addEventListener('pointercancel', function() { down = null; });
    b.addEventListener('click', function(e) { if (e.detail === 0) run(); });  // from the keyboard
    return b;
  }
  var side = element('div', '', '');
  side.id = 'touch-keys';
  var keys = element('div', 'tkeys', '');
  keys.appendChild(key('Shoot', 'Enter', 0, 'shoot'));
  keys.appendChild(key('Enter', 'Enter', 0));
  keys.appendChild(key('Space', 'Space', 32));
  keys.appendChild(key('Esc', 'Escape', 0));
  keys.appendChild(key('Y', 'KeyY', 121));
  keys.appendChild(key('N', 'KeyN', 110));
  keys.appendChild(action('ABC', 'abc', function() { showLetters(true); }));
  // The letter pad for the name: the letters as a US keyboard types them unshifted (the game shows capitals).
  var letters = element('div', 'tletters', '');
  letters.hidden = true;
  for (var c = 0; c < 26; c++) {
    var upper = String.fromCharCode(65 + c);
    letters.appendChild(key(upper, 'Key' + upper, 97 + c));
  }
  letters.appendChild(key('\u232b', 'Backspace', 0));
  letters.appendChild(key('Enter', 'Enter', 0, 'enter'));
  letters.appendChild(action('Keys', 'back', function() { showLetters(false); }));
  function showLetters(on) {
    letters.hidden = !on;
    keys.hidden = on;
  }
  // Enter on the letter pad ends the name: the keys of the next screens come back.
  letters.querySelector('.enter').addEventListener('pointerup', function() { showLetters(false); });
  side.appendChild(keys);
  side.appendChild(letters);
  game.insertBefore(move, stage);
  game.appendChild(side);

  // Keys held when the page goes away would never be let go: the game hears them released now.
  function letGo() {
    holds.forEach(function(n, code) { input.release(code); });
    holds.clear();
    padFinger = null;
    padKeys = [];
    Object.keys(marks).forEach(function(k) { marks[k].classList.remove('on'); });
    document.querySelectorAll('#touch-keys button.on').forEach(function(b) { b.classList.remove('on'); });
  }
  window.addEventListener('blur', letGo);
  document.addEventListener('visibilitychange', function() { if (document.hidden) letGo(); });

  // --- While the game is played, the fingers move only the game.
  function playing() { return root.classList.contains('playing'); }
  function hold(e) { if (playing()) e.preventDefault(); }
  ['touchmove', 'gesturestart', 'gesturechange', 'contextmenu', 'selectstart', 'dblclick'].forEach(function(t) {
    document.addEventListener(t, hold, {passive: false});
  });
  // A touch that starts on the controls or the picture is the game's: no scroll, zoom or emulated mouse.
  [move, side, stage].forEach(function(e) { e.addEventListener('touchstart', hold, {passive: false}); });
  // A Full screen key for phones that allow it: the screen is then the game's alone.
  if (document.documentElement.requestFullscreen) {
    keys.appendChild(action('Full', 'full', function() {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(function() {});
    }));
  }
})();
