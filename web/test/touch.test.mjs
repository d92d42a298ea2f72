// The page for a player on a phone, and its words: a whole game played by
// taps on the keypad alone, the soft keyboard never asked for; every key a
// button named after its character; the help's commands the same as the
// game's own menu; the game given the keys back when the captain's log
// closes, and the continue list closed as the game goes on; and a first load
// that asks for every file the title needs at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, replay, readGrid, settle, press, openPage, expectedGrid, typed, phone } from './harness.mjs';

const shared = sharedBrowser();

// Runs in the page from its start: notes each moment a text field that
// would bring up a soft keyboard has the focus.
function watchSoftKeyboard() {
  window.softKeyboardAsked = [];
  const check = () => {
    const el = document.activeElement;
    const editable = el && (el.isContentEditable || el.matches('input, textarea, select'));
    if (editable && el.inputMode !== 'none') window.softKeyboardAsked.push(el.id || el.tagName);
  };
  document.addEventListener('focusin', check, true);
  new MutationObserver(check).observe(document, { subtree: true, attributes: true, attributeFilter: ['inputmode'] });
}

test('a whole short game plays by taps alone, the soft keyboard never asked for', async () => {
  const { page, context, problems } = await openPage(shared.browser, null, phone);
  await page.addInitScript(watchSoftKeyboard);
  await page.goto(shared.server.url + '?seed=4242');
  await settle(page, 0);
  const steps = [
    [' '],                                  // the title
    ['1', 'Enter'],                         // the short version
    ['2', '7', '1', '8', 'Enter'],          // a password of digits
    ['N', 'Enter'],                         // no instructions
    ['F7'], ['F8'],
    ['1', '4', 'Enter'],
    ['0', 'Enter', '-', 'Backspace', '3', 'Enter', '.', '5', 'Enter'],  // a move: course 3, warp .5
    ['F9'], ['F10'],
    ['6', 'Enter', '2', '7', '1', '8', 'Enter'],  // self-destruct, then the rating
  ];
  const keys = [];
  for (const step of steps) {
    for (const name of step) {
      await page.tap(`#keys button[data-key="${name}"]`);
      keys.push(name);
    }
    await settle(page, keys.length);
    assert.deepEqual(await readGrid(page), expectedGrid(replay(4242, keys)), `after ${JSON.stringify(keys)}`);
  }
  assert.ok((await readGrid(page)).text.some((row) => /RATING =/.test(row)), 'the game ends at its rating');
  for (const name of ['N', 'Enter']) await page.tap(`#keys button[data-key="${name}"]`);
  await page.waitForFunction(() => window.darkzone.state === 'ended');
  assert.deepEqual(await page.evaluate(() => window.softKeyboardAsked), [], 'a soft keyboard was asked for');
  assert.deepEqual(problems, []);
  await context.close();
});

test('each key of the keypad is a button named after its character or its name', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', phone);
  await settle(page, 0);
  const names = await page.evaluate(() => [...document.querySelectorAll('#keys button')]
    .map((b) => [b.tagName, b.type, b.getAttribute('aria-label') || b.textContent]));
  const expected = [...'0123456789', '.', '-', 'Y', 'N', 'Space', 'Enter', 'Backspace',
    'F7, short-range scan', 'F8, long-range scan', 'F9, map', 'F10, command', 'Keyboard'];
  for (const start of expected) {
    const found = names.filter(([tag, type, name]) => tag === 'BUTTON' && type === 'button' && name.startsWith(start));
    assert.ok(found.length >= 1, `no key named ${start}`);
  }
  assert.equal(names.length, 22);
  // What the F-keys do is on them.
  const labels = await page.evaluate(() => ['F7', 'F8', 'F9', 'F10'].map((k) => document.querySelector(`[data-key="${k}"]`).innerText.replace(/\s+/g, ' ')));
  assert.deepEqual(labels, ['F7 scan', 'F8 long range', 'F9 map', 'F10 commands']);
  // A phone is told nothing of keys it lacks: no Esc, and no space bar or q
  // for a replay, which brings up no keyboard.
  const words = await page.evaluate(() => document.querySelector('#controls').innerText + document.getElementById('help').innerText);
  assert.doesNotMatch(words, /Esc|\(or (q|the space bar)\)/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the help lists the commands the game\u2019s menu shows', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  const keys = [' ', '2', 'Enter', ...typed('HAL'), 'Enter', 'N', 'Enter', '9', '8', 'Enter'];
  for (const name of keys) await press(page, name);
  await settle(page, keys.length);
  // The boxed menu of command 98, at columns 50 to 78.
  const menu = (await readGrid(page)).text.map((row) => /^ *(\d+) = (.*?) *$/.exec(row.slice(49, 78))).filter(Boolean).map((m) => [m[1], m[2]]);
  assert.ok(menu.length >= 16, `the menu has ${menu.length} commands`);
  const help = await page.$$eval('#commands li', (items) => items.map((li) => [li.querySelector('.number').textContent, li.textContent.replace(/^\s*\d+\s*/, '').trim()]));
  assert.deepEqual(help, menu);
  assert.match(await page.textContent('#help'), /98 shows the list of commands/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the game has the keys back when the captain\u2019s log closes, and the continue list closes as it plays', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  const start = [' ', '2', 'Enter', ...typed('HAL'), 'Enter', 'N', 'Enter'];
  for (const name of start) await press(page, name);
  await settle(page, start.length);
  const keys = [...start];
  for (const close of [() => page.click('#log-close'), () => page.keyboard.press('Escape')]) {
    await page.click('#log-open');
    await close();
    await page.waitForFunction(() => document.activeElement.id === 'typing', null, { timeout: 5000 });
    for (const name of ['1', '4', 'Enter']) await press(page, name);
    keys.push('1', '4', 'Enter');
    await settle(page, keys.length);
    assert.equal(await page.evaluate(() => document.getElementById('log').open), false, 'the log opened again');
  }
  assert.deepEqual(await readGrid(page), expectedGrid(replay(4242, keys)));
  await page.click('#continue');
  assert.equal(await page.isVisible('#games'), true);
  await page.click('#screen');
  for (const name of ['1', 'Enter']) await press(page, name);
  await settle(page, keys.length + 2);
  assert.equal(await page.isVisible('#games'), false, 'the continue list stays open over the game');
  assert.equal(await page.getAttribute('#continue', 'aria-expanded'), 'false');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a first load asks for every file the title needs at once', async () => {
  // No service worker: its copies come after the title and are not asked for by the page.
  const { page, context, problems } = await openPage(shared.browser, null, { ...phone, serviceWorkers: 'block' });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const asked = [];
  cdp.on('Network.requestWillBeSent', ({ request, initiator, type }) => asked.push({ url: request.url, type, initiator }));
  await page.goto(shared.server.url);
  await settle(page, 0);
  const documentUrl = shared.server.url;
  const byThePage = asked.filter((r) => r.url !== documentUrl && r.initiator.type !== 'other');
  const names = byThePage.map((r) => new URL(r.url).pathname.slice(1)).sort();
  for (const file of ['darkzone.css', 'darkzone-mono.woff2', 'page.js', 'darkzone.js', 'darkzone.wasm']) {
    assert.ok(names.includes(file), `${file} was not asked for`);
  }
  // Each asked for by the page itself (its markup or its first script), none by a file it loaded.
  for (const r of byThePage) {
    const from = r.initiator.url || r.initiator.stack?.callFrames?.[0]?.url;
    assert.equal(from, documentUrl, `${r.url} was asked for by ${from}: a chain of requests`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});
