// Offline and installable: after one visit the service worker has kept every
// file, so the game starts with the server gone; a new build replaces the
// kept one at the next visit; a stored game saved by a newer build makes the
// page fetch that build; and a first visit downloads each file once, the
// compressed copy where the browser takes one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { startServer, sharedBrowser, readGrid, settle, openPage, dist, keptFiles, sentSize } from './harness.mjs';

// Each test serves the page itself, so that it can take the server away.
const shared = sharedBrowser();

// Waits until the page's service worker has kept the files and serves it.
async function untilKept(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
}

// Waits until `condition`, run in the page, holds (it may wait on promises).
async function until(page, condition) {
  for (const end = Date.now() + 15000; !(await page.evaluate(condition));) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${condition}`);
    await page.waitForTimeout(100);
  }
}

// The service worker of another build: the same files under a new name.
const builtAgain = () => readFileSync(path.join(dist, 'sw.js'), 'utf8').replace(/const BUILD = '[^']*'/, "const BUILD = 'next'");

test('after one visit the game starts without a network', async () => {
  const server = await startServer();
  const { page, context, problems } = await openPage(shared.browser, server.url + '?seed=4242');
  await settle(page, 0);
  await untilKept(page);
  server.close();
  await page.reload();
  await settle(page, 0);
  assert.ok((await readGrid(page)).text.some((row) => row.includes('Press space bar to continue')));
  assert.equal(await page.evaluate(() => window.darkzone.state), 'waiting');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).fontFamily.split(',')[0]), '"DarkZone Screen"');
  assert.ok(await page.evaluate(() => document.fonts.check('16px "DarkZone Screen"', '\u2554')), 'the screen font was kept');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a new build replaces the kept one at the next visit', async () => {
  const server = await startServer();
  const { page, context, problems } = await openPage(shared.browser, server.url);
  await settle(page, 0);
  await untilKept(page);
  const index = readFileSync(path.join(dist, 'index.html'), 'utf8');
  server.overrides.set('index.html', index.replace('<title>DARK ZONE</title>', '<title>DARK ZONE, built again</title>'));
  server.overrides.set('sw.js', builtAgain());
  await page.reload();  // served by the kept build, which soon finds the new one
  await until(page, async () => (await caches.keys()).join() === 'darkzone-next');
  await page.reload();
  await settle(page, 0);
  assert.equal(await page.title(), 'DARK ZONE, built again');
  assert.deepEqual(problems, []);
  await context.close();
  server.close();
});

test('a game saved by a newer build makes the page load that build', async () => {
  const server = await startServer();
  const { page, context, problems } = await openPage(shared.browser, server.url);
  await settle(page, 0);
  await untilKept(page);
  await page.evaluate(() => localStorage.setItem('darkzone.game.newer', JSON.stringify(
    { format: 99, savedAt: Date.now(), stardate: '3500', enemies: 7, save: btoa('a format of the future') })));
  server.overrides.set('sw.js', builtAgain());
  await page.reload();
  // The kept build finds the newer one and reloads into it once; this one
  // cannot read the game either, so it keeps it and starts a new one.
  await page.waitForFunction(() => sessionStorage.getItem('darkzone.updated') === '1' && window.darkzone?.state === 'waiting', null, { timeout: 15000 });
  assert.match(await page.textContent('#notice'), /newer version/);
  assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('darkzone.game.newer')).format), 99);
  assert.deepEqual(problems, []);
  await context.close();
  server.close();
});

test('a first visit downloads each file once, compressed where it can be', async () => {
  const server = await startServer();
  const { page, context } = await openPage(shared.browser, server.url);
  await settle(page, 0);
  await untilKept(page);
  const sent = server.log.filter((entry) => entry.status === 200);
  const names = sent.map((entry) => entry.name);
  assert.deepEqual(names.filter((name, k) => names.indexOf(name) !== k), [], 'files downloaded twice');
  for (const name of keptFiles()) {
    const entry = sent.find((e) => e.name === name);
    assert.ok(entry, `${name} was never downloaded`);
    assert.equal(entry.bytes, sentSize(name), `${name}: the brotli copy where there is one`);
  }
  await context.close();
  server.close();
});
