// Offline play: the service worker (sw.js) keeps every file of the page, so
// after one visit the game starts without a network, and a new build
// replaces the kept one at the next visit. The page can also ask for a newer
// build at once, when a stored game was saved by one. On a first visit the
// service worker is only registered once the title is on the screen
// (start()), so that its copies of the files do not share the network with
// the files the title waits for.
export function keepOffline() {
  const supported = 'serviceWorker' in navigator && window.isSecureContext;
  let registration = null;
  const register = () => {
    registration ??= supported
      ? navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(() => null)
      : Promise.resolve(null);
    return registration;
  };
  return {
    start() { register(); },

    // Resolves true once a newer build than this page's has taken over
    // (a reload then loads it), false when there is none within `waitMs`.
    async newerBuild(waitMs) {
      const reg = await register();
      // A page the service worker did not serve came from the server, which
      // has nothing newer.
      if (!reg || !navigator.serviceWorker.controller) return false;
      const takenOver = new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
        setTimeout(() => resolve(false), waitMs);
      });
      try {
        await reg.update();
      } catch {
        return false;  // offline: the kept build is all there is
      }
      return reg.installing || reg.waiting ? takenOver : false;
    },
  };
}
