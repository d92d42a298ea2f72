// The browser game's first load, from the start of navigation to the first
// frame that shows the title (the grid drawn and its font in place), with
// nothing cached: on a phone-class profile (processor 4 x slower, 1.6 Mb/s
// down, 150 ms round trip, a phone's screen with touch) and on an
// unthrottled desktop, side by side. Served from web/dist with the brotli
// copies, as a server set up as the README says sends them. Also prints how
// deep the chain of requests behind the title goes.
//   Usage: node bench/web_first_load.mjs [runs]    (after bash web/build.sh and npm ci in web/; default 5)
import { startServer, launchBrowser, phone } from '../web/test/harness.mjs';

const runs = Number(process.argv[2] || 5);

const profiles = [
  {
    name: 'phone class',
    context: phone,
    cpu: 4,
    network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
  },
  { name: 'desktop', context: { viewport: { width: 1280, height: 720 } }, cpu: 1, network: null },
];

// Runs in the page from its first line: a promise of the time of the first
// frame in which the title is drawn in the screen font.
function watchForTitle() {
  window.titleShown = new Promise((resolve) => {
    const tick = () => {
      const game = window.darkzone;
      if (game && game.presents > 0 && document.fonts.check('16px "DarkZone Screen"', '\u2554')) {
        resolve(performance.now());
        return;
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

async function loadOnce(browser, server, profile) {
  const context = await browser.newContext({ ...profile.context, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(watchForTitle);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (profile.network) await cdp.send('Network.emulateNetworkConditions', profile.network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  // Each request's parent: the document, or the script that asked for it.
  const requests = new Map();
  cdp.on('Network.requestWillBeSent', ({ request, initiator, timestamp }) => {
    const url = new URL(request.url);
    if (url.origin !== new URL(server.url).origin) return;
    const parent = initiator.url || initiator.stack?.callFrames?.[0]?.url || initiator.stack?.parent?.callFrames?.[0]?.url || null;
    requests.set(url.pathname, { parent: parent && new URL(parent).pathname, at: timestamp });
  });
  // The page is left to itself until the title shows: the promise is read
  // straight over the protocol, as the browser driver's own helpers are a
  // large script that would run in the page while it loads.
  await page.goto(server.url, { waitUntil: 'commit' });
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
    { expression: 'window.titleShown', awaitPromise: true, returnByValue: true, timeout: 30000 });
  if (exceptionDetails) throw new Error(`the title did not show: ${exceptionDetails.text}`);
  const shownAt = result.value;
  const depth = (path, seen = new Set()) => {
    const r = requests.get(path);
    if (!r || !r.parent || r.parent === path || seen.has(path)) return 1;
    seen.add(path);
    return 1 + depth(r.parent, seen);
  };
  const start = Math.min(...[...requests.values()].map((r) => r.at));
  const chain = [...requests.entries()].map(([path, r]) => ({ path, depth: depth(path), startMs: (r.at - start) * 1000 }));
  await context.close();
  return { shownAt, chain };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await startServer();
const browser = await launchBrowser();
const results = [];
try {
  for (const profile of profiles) {
    const times = [];
    let last = null;
    for (let i = 0; i < runs; i++) {
      last = await loadOnce(browser, server, profile);
      times.push(last.shownAt);
    }
    results.push({ profile, times, chain: last.chain });
  }
} finally {
  await browser.close();
  server.close();
}

console.log(`First load to the title, ${runs} loads each, nothing cached (ms from the start of navigation):`);
console.log(`  ${'profile'.padEnd(12)} ${'median'.padStart(8)} ${'fastest'.padStart(8)} ${'slowest'.padStart(8)}  requests  deepest chain`);
for (const { profile, times, chain } of results) {
  const deepest = Math.max(...chain.map((c) => c.depth));
  console.log(`  ${profile.name.padEnd(12)} ${median(times).toFixed(0).padStart(8)} ${Math.min(...times).toFixed(0).padStart(8)} ${Math.max(...times).toFixed(0).padStart(8)}  ${String(chain.length).padStart(8)}  ${deepest}`);
}
const phoneRun = results[0];
console.log(`Requests of the last ${phoneRun.profile.name} load (depth, start in ms after the first request):`);
for (const c of phoneRun.chain.sort((a, b) => a.startMs - b.startMs)) console.log(`  ${c.depth}  ${c.startMs.toFixed(0).padStart(6)}  ${c.path}`);
