// The service worker: keeps every file of this build of the site on the first visit and serves them
// from there, so the game starts with no network; a new build (a new version below, made by the build
// from the files themselves) keeps its own files and drops the old ones. A build's files are kept all
// or none: each one must be the very file the build made (its SHA-256 below), so a site caught half-way
// through an upload is not kept; the last whole build plays on until the next look finds this one whole.
'use strict';
var VERSION = '@RIMBLAZE_SITE_VERSION@';
// Each file as [its address, the SHA-256 of its contents in hex].
var FILES = [@RIMBLAZE_SITE_FILES@];
var CACHE = 'rimblaze-' + VERSION;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function(b) { return (b + 256).toString(16).slice(1); })
      .join('');
}

// One file from the network (not from the browser's HTTP cache, which may still hold another build's),
// refused unless it is this build's.
function fetchChecked(file) {
  return fetch(new Request(file[0], {cache: 'reload'})).then(function(response) {
    if (!response.ok) throw new Error(file[0] + ': ' + response.status + ' ' + response.statusText);
    return response.clone().arrayBuffer().then(function(bytes) {
      return crypto.subtle.digest('SHA-256', bytes);
    }).then(function(sum) {
      if (hex(sum) !== file[1]) throw new Error(file[0] + ' is not the file of build ' + VERSION);
      return response;
    });
  });
}

self.addEventListener('install', function(event) {
  event.waitUntil(Promise.all(FILES.map(fetchChecked)).then(function(responses) {
    return caches.open(CACHE).then(function(cache) {
      return Promise.all(responses.map(function(r, i) { return cache.put(FILES[i][0], r); }));
    }).catch(function(err) {
      return caches.delete(CACHE).then(function() { throw err; });  // never a part of a build kept
    });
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
