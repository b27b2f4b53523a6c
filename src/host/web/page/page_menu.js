// The page's menu and its pause on a phone: a Menu button beside the page's other controls (F4 on a
// keyboard) and, on a touch screen, Menu and Pause keys beside the game's; while the game is paused there,
// a key that shows the key list and "Your matches" over the picture, and one that hides them again. The
// menu itself is the game's (web_host.cpp), drawn over the picture; its changes are kept by page.js.
'use strict';
(function() {
  var input = window.rimblazeInput;
  var root = document.documentElement;
  var canvas = document.getElementById('screen');
  function button(id, label, run) {
    var b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = label;
    b.addEventListener('click', function(e) {
      run();
      e.currentTarget.blur();  // the keys belong to the game again
      if (!root.classList.contains('side-open')) canvas.focus();
    });
    return b;
  }
  var menu = button('menu', 'Menu (F4)', function() { input.port(PAGE_PORT_KEY.MENU); });
  document.getElementById('bar').insertBefore(menu, document.getElementById('sharp').parentNode);

  // The key list and "Your matches" over the picture, from the pause on a touch screen.
  var side = document.getElementById('side');
  function showSide(on) {
    root.classList.toggle('side-open', on);
    if (on) document.getElementById('history').open = true;  // the matches open, a scroll away
  }
  side.insertBefore(button('side-close', 'Back to the game', function() { showSide(false); }), side.firstChild);
  var keys = document.querySelector('#touch-keys .tkeys');
  if (keys === null) return;  // no touch controls
  function touchKey(className, label, run) { keys.appendChild(window.rimblazeTouch.action(label, className, run)); }
  touchKey('tpause', 'Pause', function() { input.port(PAGE_PORT_KEY.PAUSE); });
  touchKey('tmenu', 'Menu', function() { input.port(PAGE_PORT_KEY.MENU); });
  touchKey('tside', 'Keys & your matches', function() { showSide(true); });
  // The pause ends (or the game does): the list goes with it.
  new MutationObserver(function() {
    if (!root.classList.contains('paused') && root.classList.contains('side-open') &&
        !root.classList.contains('ended')) {
      showSide(false);
    }
  }).observe(root, {attributes: true, attributeFilter: ['class']});
})();
