// Keeps this build of the game for visits without a network. Each build has its own cache, named
// after the build; a new build's worker fills its own, takes over, and drops the others.
// The page asks for the game's files with ?v=<build>: they are kept and served by their full address.
// The page itself is asked of the network first, so a new build is seen as soon as it is served.
'use strict';

var BUILD = '@BUILD@';
var CACHE = 'game-' + BUILD;
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
      return self.skipWaiting();
    })
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) { return n.indexOf('game-') === 0 && n !== CACHE; })
        .map(function (n) { return caches.delete(n); }));
    }).then(function () { return self.clients.claim(); })
  );
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page: the network's when it answers, else the kept one (whatever the query says).
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match('./', { ignoreSearch: true }).then(function (page) {
          return page || cache.match('index.html', { ignoreSearch: true });
        });
      });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (kept) { return kept || fetch(request); });
  }));
});
