// The service worker of the browser build: it keeps every file of one build in a cache named
// after that build, so the game starts without a network after the first visit; a new build
// is a new cache, and the old one goes once the new one is in place. The build writes the
// version and the list (web/stamp_worker.py).
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "dovovozuzu-" + VERSION;

// Each file straight from the host ("reload"), never from the browser's own cache, which may
// still hold the build before.
self.addEventListener("install", (event) => {
  const fresh = FILES.map((file) => new Request(file, {cache: "reload"}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("dovovozuzu-") && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The build's own files from the cache (the page whatever its query), everything else (a
// catalogue, its pictures) from the network as it is.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((hit) => hit || fetch(request)));
});
