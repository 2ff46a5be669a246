// The page's offline copy: every file of the build is kept in a cache named after the build,
// so the game loads and plays with no network once it has loaded once. A new build has a new
// name: it is fetched whole on the next visit, then the old copy is dropped.
const CACHE = 'runner-@RUNNER_WEB_VERSION@';
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('runner-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The cached copy first (the files of one build never change); anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
