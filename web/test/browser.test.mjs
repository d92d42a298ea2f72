// The browser game in headless Chromium against the same seeded games played
// natively on the scripted backend: after every step of keys the page's grid
// (text, colours, blink, cursor) must equal the native screen cell for cell.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { isDeepStrictEqual } from 'node:util';
import { sharedBrowser, replay, readGrid, settle, press, openPage, expectedGrid, typed, keptFiles, sentSize } from './harness.mjs';

const shared = sharedBrowser();

// A page in a context of its own; `close` closes both, and is awaited, so
// that nothing is still closing once the test has ended.
const open = async (query) => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + query);
  return { page, problems, close: () => context.close() };
};

// Plays `steps` (lists of key names) on the page and natively, comparing the
// screens before the first step and after each one.
async function playAndCompare(seed, steps) {
  const { page, problems, close } = await open(`?seed=${seed}`);
  const keys = [];
  let screens = 0;
  for (const step of [[], ...steps]) {
    for (const name of step) {
      await press(page, name);
      keys.push(name);
    }
    await settle(page, keys.length);
    const shown = await readGrid(page);
    const native = expectedGrid(replay(seed, keys));
    const where = `seed ${seed} after keys ${JSON.stringify(keys)}`;
    assert.deepEqual(shown.text, native.text, `screen text differs, ${where}`);
    assert.deepEqual(shown, native, `colours, blink or cursor differ, ${where}`);
    screens++;
    if (await page.evaluate(() => window.darkzone.state === 'ended')) break;
  }
  assert.deepEqual(problems, []);
  const figures = await page.evaluate(() => ({ title: window.darkzone.firstScreenAt, latencies: window.darkzone.latencies }));
  figures.screens = screens;
  figures.keys = keys.length;
  await close();
  return figures;
}

// What a player downloads, as a server with the compressed copies sends it.
function pageWeight() {
  const sizes = keptFiles().map((name) => [name, sentSize(name)]).sort((a, b) => b[1] - a[1]);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  return sizes.slice(0, 3).map(([name, size]) => `${name} ${size}`).join(', ') + `, ...; ${sizes.length} files, ${(total / 1024).toFixed(1)} KiB with brotli`;
}

test('a seeded regular game plays as it does natively', async (t) => {
  const figures = await playAndCompare(4242, [
    ['x', 'F7', 'Enter', ' '],          // only the space bar leaves the title
    [...typed('2'), 'Enter'],           // regular version
    [...typed('secret'), 'Enter'],      // password
    [...typed('n'), 'Enter'],           // no instructions
    ['F7'],                             // short-range scan
    ['F8'],                             // long-range scan
    [...typed('14'), 'Enter'],          // position
    ['F9'],                             // map of the known galaxy
    ['F10'],                            // command menu
    [...typed('5'), 'Enter'],           // damage report
    [...typed('1x'), 'Backspace', 'Enter'],
    [...typed('99'), 'Enter'],          // the true galaxy
  ]);
  const sorted = [...figures.latencies].sort((a, b) => a - b);
  t.diagnostic(`load to first screen: ${figures.title?.toFixed(0)} ms`);
  if (sorted.length > 0) {
    const median = sorted[Math.floor(sorted.length / 2)];
    t.diagnostic(`keystroke to painted screen: median ${median.toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms over ${sorted.length} keys`);
  }
  t.diagnostic(`page weight: ${pageWeight()}`);
});

test('a seeded short game shows the bundled instructions as natively', async (t) => {
  await playAndCompare(77, [
    [' '],
    [...typed('1'), 'Enter'],
    [...typed('S'), 'Enter'],
    [...typed('Y'), 'Enter'],
    ['Enter'],
    ['Enter'],
    ['F7'],
  ]);
});

test('long games of random commands stay identical to the native game', async (t) => {
  // Every command, with answers drawn from a fixed sequence: moves, fire and
  // events exercise the game's arithmetic in WebAssembly against the native
  // build. Games end when the ship is lost, so several galaxies are played.
  let x = 2463534242;
  const draw = (n) => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x % n;
  };
  const commands = [0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 98, 99];
  let screens = 0;
  let keys = 0;
  for (const seed of [31337, 4242, 123, 7, 2024, 999, 1, 0]) {
    const steps = [[' '], [...typed(String(1 + draw(2))), 'Enter'], [...typed('HAL'), 'Enter'], [...typed('N'), 'Enter']];
    for (let i = 0; i < 120; i++) {
      const step = [...typed(String(commands[draw(commands.length)])), 'Enter'];
      for (let answer = 0; answer < 2; answer++) step.push(...typed((draw(900) / 100).toFixed(draw(3))), 'Enter');
      steps.push(step);
    }
    const game = await playAndCompare(seed, steps);
    screens += game.screens;
    keys += game.keys;
    if (screens >= 200) break;
  }
  t.diagnostic(`${screens} screens compared over ${keys} keys`);
});

test('without a seed the galaxy comes from the browser clock', async () => {
  const { page, problems, close } = await open('');
  await settle(page, 0);
  const keys = [' ', '2', 'Enter', ...typed('secret'), 'Enter', 'N', 'Enter'];
  const before = Date.now();
  await press(page, keys[0]);
  const after = Date.now();
  for (const name of keys.slice(1)) await press(page, name);
  await settle(page, keys.length);
  const shown = await readGrid(page);
  // The game reads the clock once the space bar is down: one of the seconds
  // around that moment, on the same machine's local time, gives this screen.
  const two = (n) => String(n).padStart(2, '0');
  const times = [];
  for (let s = Math.floor(before / 1000) - 1; s <= Math.ceil(after / 1000) + 1; s++) {
    const d = new Date(s * 1000);
    times.push(`${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`);
  }
  const matching = times.filter((time) => isDeepStrictEqual(shown, expectedGrid(replay(`--clock=${time}`, keys))));
  assert.ok(matching.length > 0, `no native game seeded at ${times.join(', ')} shows the page's screen`);
  assert.deepEqual(problems, []);
  await close();
});

test('the address seed follows the DARKZONE_SEED rules', async () => {
  for (const bad of ['abc', '65536', '', '-1', '123456', '1e3', '%201']) {
    const { page, problems, close } = await open(`?seed=${bad}`);
    await page.waitForFunction(() => window.darkzone.state === 'failed', null, { timeout: 15000 });
    const status = await page.textContent('#status');
    assert.match(status, /seed .* must be a whole number from 0 to 65535/, `?seed=${bad}`);
    const grid = await readGrid(page);
    assert.ok(grid.text.every((row) => row === ''), `?seed=${bad} must leave the screen untouched`);
    assert.equal(await page.evaluate(() => window.darkzone.presents), 0);
    assert.deepEqual(problems, []);
    await close();
  }
  // Leading zeros are digits like any other: 00042 is seed 42.
  const { page, close } = await open('?seed=00042');
  await settle(page, 0);
  assert.deepEqual(await readGrid(page), expectedGrid(replay(42, [])));
  await close();
});

test('blinking cells blink and steady cells stay', async () => {
  // A page whose game never starts leaves its grid to this test.
  const { page, problems, close } = await open('?seed=none');
  await page.waitForFunction(() => window.darkzone.state === 'failed', null, { timeout: 15000 });
  const samples = await page.evaluate(async () => {
    const cells = new Uint32Array(25 * 80).fill(0x20 | (7 << 21));
    cells[0] = 0x41 | (15 << 21) | (1 << 28); // a blinking bright white A
    cells[1] = 0x42 | (15 << 21);             // a steady one beside it
    window.darkzone.present(cells, 1, 3, true);
    const [blinking, steady] = document.querySelector('#screen .row').children;
    const out = [];
    for (let i = 0; i < 5; i++) {
      out.push([getComputedStyle(blinking).color, getComputedStyle(steady).color]);
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
    return out;
  });
  const white = 'rgb(255, 255, 255)';
  assert.deepEqual(new Set(samples.map(([b]) => b)), new Set([white, 'rgba(0, 0, 0, 0)']));
  assert.ok(samples.every(([, st]) => st === white));
  assert.deepEqual(problems, []);
  await close();
});
