// The page as an installed app: the service worker (sw.js) keeps every file of the site after the first
// visit, so the game starts with no network. A new build brings a new worker, which keeps the new files
// and takes over: a page that has not been played yet loads them at once, one in play at its "Play again".
'use strict';
(function() {
  var updated = false;
  window.rimblazeApp = {
    updated: function() { return updated; },  // a new build's files are the ones kept now
    ready: false,                             // every file is kept: the next visit needs no network
  };
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  var hadWorker = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', function() {
    if (!hadWorker) return;  // the first visit's worker taking the page: the files are the same
    updated = true;
    var state = window.rimblaze;
    if (state && state.presses === 0 && !state.done && !new URLSearchParams(location.search).has('script')) {
      location.reload();  // nobody has played yet: the new build at once
    }
  });
  // Registered once the game has shown its first frame (or given up waiting for it), so that keeping the
  // files does not compete with the program's own loading.
  var asked = performance.now();
  function whenShown() {
    var state = window.rimblaze;
    if ((state && (state.firstFrameMs !== null || state.done)) || performance.now() - asked > 10000) register();
    else setTimeout(whenShown, 100);
  }
  function register() {
    navigator.serviceWorker.register('sw.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function() {
      window.rimblazeApp.ready = true;
    }).catch(function(err) {
      console.warn('rimblaze: the game cannot be kept for offline play:', err);
    });
  }
  whenShown();
})();
