// The service worker: keeps every file of the page in a cache named after the
// build, serves them from there (so after one visit the game starts without
// a network), and when a new build is published fetches all of its files,
// takes over and drops the old cache. web/build.sh fills in the build and
// its files.
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = `darkzone-${BUILD}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Checked with the server, never taken from the browser's HTTP cache
    // unasked, so the new build's files are not mixed with an old one's.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith('darkzone-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself is kept once, as ./, whatever its address asks
    // (index.html, ?seed=N).
    const kept = await cache.match(request.mode === 'navigate' ? './' : request);
    return kept || fetch(request);
  })());
});
