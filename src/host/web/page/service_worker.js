// The service worker: keeps every file of this build of the site on the first visit and serves them
// from there, so the game starts with no network; a new build (a new version below, made by the build
// from the files themselves) keeps its own files and drops the old ones.
'use strict';
var VERSION = '@RIMBLAZE_SITE_VERSION@';
var FILES = [@RIMBLAZE_SITE_FILES@];
var CACHE = 'rimblaze-' + VERSION;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    // From the network, not from the browser's HTTP cache, which may still hold the last build's.
    return cache.addAll(FILES.map(function(f) { return new Request(f, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('rimblaze-') === 0 && n !== CACHE; })
                           .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page under any address options is the one page; the site's files are kept whole. Anything else
  // (a script named in the address) goes to the network as it would without the worker.
  var kept = request.mode === 'navigate' ? new Request('./') : request;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(kept, {ignoreSearch: request.mode === 'navigate'}).then(function(hit) {
      return hit || fetch(request);
    });
  }));
});
