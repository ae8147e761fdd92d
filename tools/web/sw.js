// Shardwick's service worker: the installed game starts offline. The game's own files are kept
// in a cache named after their contents (tools/web_page.py fills in the name and the list), so
// a new build replaces the old one; they are answered from the cache first. Everything else
// (the promotion catalogue, other sites) goes to the network untouched.
const CACHE = "/*CACHE*/";
const FILES = /*FILES*/[];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("shardwick-") && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || "./";
  if (!FILES.includes(name) && name !== "") return;
  // The page's address with a query (?autoplay) is still the page.
  const key = name === "" || name === "./" ? "./" : name;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(request))));
});
