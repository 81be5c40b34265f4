// Keeps one build of the page for the visits after the first, also without the server: the build's
// files are cached together under the build's name. A new build is fetched whole into a cache of its
// own and used from the next visit on, once no tab runs the old one, so a page never mixes the files
// of two builds. The game server's API, its pictures and its pages are never taken from here.
'use strict';
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'velmora-' + BUILD;

self.addEventListener('install', (event) => {
  // Asked again of the server (answered "not modified" from the browser's own cache when it is the
  // same), so that nothing of an earlier build slips in.
  // A file whose name carries its hash never changes: the copy the browser already holds will do.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: /\.[0-9a-f]{16}\./.test(f) ? 'default' : 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('velmora-') && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  // The page at the root, also with a query (an invitation's "?invite=ID").
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name)).then((hit) => hit || fetch(request)));
});
