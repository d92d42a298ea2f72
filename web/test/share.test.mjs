// Shared games in the browser: a game played at a terminal plays back in the
// page from its code, and a game played in the page shares a link whose code
// plays at a terminal, screen for screen and at the same pace; Share hands
// the link and the result line on through a share sheet, the clipboard or a
// selected text; Faster and Stop work as the space bar and q do; a bad code
// gets one sentence; what may differ is said; and a replay leaves the
// page's games, its captain's log and the other tabs alone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  sharedBrowser, readGrid, settle, press, openPage, typed, gridInPage,
  replayCode, withStateFolder, runNative, playAtTerminal, phone,
} from './harness.mjs';

const shared = sharedBrowser();

const line = (text) => [...typed(text), 'Enter'];
// A game in lines of keys: the title and the version, the password, no
// instructions, then commands (a key taken back, a move, scans, phasers, a
// torpedo, F7), and the self-destruct that ends it.
const GAME = [
  [' ', '2', 'Enter'], line('HAL'), line('N'),
  line('1'), ['1', '5', 'Backspace', '4', 'Enter'], ['F7'], line('0'), line('3'), line('1'),
  line('2'), line('8'), line('200'), line('3'), line('100'), line('4'), line('1'), line('15'),
  line('6'), line('HAL'),
];
// The same game cut to its start and its self-destruct.
const SHORT_GAME = [...GAME.slice(0, 3).flat(), ...GAME.at(-2), ...GAME.at(-1)];

// Runs in the page from its start: every wait of a replay between its steps
// is noted, with how long it was to last and the grid shown meanwhile, and
// then lasts no time (the pace is what the waits ask for). At the wait
// numbered window.holdAt the replay is held until window.letGo() is called.
const watchReplay = `(${function (gridOf) {
  window.replayWaits = [];
  let page;
  Object.defineProperty(window, 'darkzone', {
    configurable: true,
    get: () => page,
    set(value) {
      page = value;
      const wait = value.nextKeyWithin.bind(value);
      value.nextKeyWithin = async (ms) => {
        window.replayWaits.push({ ms, screen: gridOf() });
        if (window.replayWaits.length === window.holdAt) await new Promise((resolve) => { window.letGo = resolve; });
        return wait(0);
      };
    },
  });
}})(${gridInPage})`;

// Opens `code`'s link in a context of its own (or `context`) and waits for
// the replay's end (or for `state`).
async function openReplay(code, { context = null, options = {}, state = 'ended', init = null } = {}) {
  let page, problems = [], own = null;
  if (context) {
    page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  } else {
    ({ page, context: own, problems } = await openPage(shared.browser, null, options));
  }
  await page.addInitScript(watchReplay);
  if (init) await page.addInitScript(init);
  await page.goto(`${shared.server.url}#replay=${code}`);
  await page.waitForFunction((s) => window.darkzone.state === s, state, { timeout: 60000 });
  return { page, problems, close: () => (own ?? page).close() };
}

// The page's replay against the native one, wait for wait and screen for screen.
async function assertSameReplay(page, native) {
  const waits = await page.evaluate(() => window.replayWaits);
  assert.deepEqual(waits.map((w) => w.ms), native.waits.map((w) => w.ms), 'the pace of the waits');
  waits.forEach((w, k) => assert.deepEqual(w.screen, native.waits[k].screen, `the screen during wait ${k + 1}`));
  assert.deepEqual(await readGrid(page), native.last, 'the last screen');
}

const shownAsEnded = (page) => page.evaluate(() => ({
  address: location.href,
  status: document.getElementById('status').textContent,
  notice: document.getElementById('notice').textContent,
  offered: [...document.querySelectorAll('#replay button')].filter((b) => !b.hidden).map((b) => b.textContent),
  focused: document.activeElement.id,
}));

// What the page keeps in the browser's storage.
const storedItems = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));

// The code and the result line of the newest game of the log at `state`.
function shareNatively(state) {
  const run = runNative(['--share', '1'], state);
  assert.equal(run.status, 0, run.stderr);
  const [code, result] = run.stdout.split('\n');
  return { code, result, stdout: run.stdout };
}

// The code and the result line of a game of seed 4242 played with `keys` at
// a terminal (and no game after it), as --share gives them there.
const sharedAtTerminal = (keys) => withStateFolder((state) => {
  playAtTerminal(4242, [...keys, ...line('N')], state);
  return shareNatively(state);
});

test('a game played at a terminal plays back in the page as at the terminal, leaving the page\u2019s games alone', async () => {
  const { code, result } = sharedAtTerminal(GAME.flat());
  assert.match(code, /^DZ1[A-Za-z0-9_-]+$/);
  assert.match(result, /: self-destruct, ZARGOTHS 0\/\d+, stardates [\d.]+\/\d+, rating -?\d+$/);
  const native = replayCode(code);
  assert.equal(native.asRecorded, true);

  // A tab plays a game of its own, which the replay in a second tab leaves
  // as it is: nothing stored, logged or locked.
  const { page: player, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(player, 0);
  for (const name of [...GAME.slice(0, 4).flat()]) await press(player, name);
  await settle(player, GAME.slice(0, 4).flat().length);
  const before = await storedItems(player);
  const { page, problems: replayProblems } = await openReplay(code, { context });
  await assertSameReplay(page, native);
  const ended = await shownAsEnded(page);
  assert.equal(ended.address, shared.server.url, 'the address keeps its #replay');
  assert.equal(ended.status, 'The replay has ended.');
  assert.equal(ended.notice, '');
  assert.deepEqual(ended.offered, ['Continue', 'New game']);
  assert.equal(ended.focused, 'replay-continue');
  assert.deepEqual(await storedItems(page), before, 'the replay changed what the page keeps');
  const locks = await page.evaluate(async () => (await navigator.locks.query()).held.map((l) => l.name));
  assert.equal(locks.length, 1, `the replay took a lock: ${locks}`);

  // Continue goes on with the game the other tab played, once it is let go.
  const shown = await readGrid(player);
  await player.close();
  const heldLocks = () => page.evaluate(async () => (await navigator.locks.query()).held.length);
  while (await heldLocks() > 0) await new Promise((resolve) => setTimeout(resolve, 20));
  await Promise.all([page.waitForEvent('load'), page.click('#replay-continue')]);
  await settle(page, 0);
  assert.deepEqual(await readGrid(page), shown);
  assert.deepEqual([...problems, ...replayProblems], []);
  await context.close();
});

test('a game played in the page shares a link whose code plays at a terminal, screen for screen', async () => {
  const { page, context, problems } = await openPage(shared.browser, null);
  await context.addInitScript(() => {
    delete Navigator.prototype.share;
    window.copied = [];
    Object.defineProperty(Navigator.prototype, 'clipboard', {
      configurable: true, get: () => ({ writeText: async (text) => { window.copied.push(text); } }),
    });
  });
  await page.goto(shared.server.url + '?seed=4242');
  await settle(page, 0);
  // The screen the game waits at after each line of keys.
  const screens = [await readGrid(page)];
  let pressed = 0;
  for (const step of GAME) {
    for (const name of step) await press(page, name);
    pressed += step.length;
    await settle(page, pressed);
    screens.push(await readGrid(page));
  }

  await page.click('#log-open');
  const share = page.locator('#log tbody [role="row"]').first().getByRole('button', { name: 'Share game 1' });
  await share.click();
  await page.waitForFunction(() => window.copied.length === 1);
  const [link, result] = (await page.evaluate(() => window.copied[0])).split('\n');
  assert.match(await page.textContent('#log-shared'), /link to game 1 and its result are copied/);
  assert.ok(link.startsWith(`${shared.server.url}#replay=DZ1`), link);
  const code = link.slice(link.indexOf('=') + 1);

  // At a terminal: the page's log gives the same two lines, and the code
  // replays without a notice.
  const log = (await storedItems(page))['darkzone.log'];
  withStateFolder((state) => {
    writeFileSync(path.join(state, 'darkzone', 'log'), log, { mode: 0o600 });
    assert.equal(shareNatively(state).stdout, `${code}\n${result}\n`);
    const replayed = runNative(['--replay', code], state);
    assert.equal(replayed.status, 0);
    assert.equal(replayed.stderr, '');
  });
  // Every line of the game began on the screen the page showed there.
  const native = replayCode(code);
  assert.equal(native.asRecorded, true);
  const lineStarts = native.waits.filter((w) => w.ms === 300);
  screens.slice(0, -1).forEach((screen, k) => assert.deepEqual(lineStarts[k].screen, screen, `before line ${k + 1}`));
  assert.deepEqual(problems, []);
  await context.close();

  // And the link plays in a page of its own as at the terminal.
  const replay = await openReplay(code);
  await assertSameReplay(replay.page, native);
  assert.deepEqual(replay.problems, []);
  await replay.close();
});

test('Share hands on the link and the result through a share sheet, the clipboard, or a selected text', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', phone);
  await settle(page, 0);
  for (const name of SHORT_GAME) await press(page, name);
  await page.waitForFunction(() => localStorage.getItem('darkzone.log') !== null);
  const link = `${shared.server.url}#replay=`;
  const ways = [
    ['a share sheet', () => {
      Navigator.prototype.share = async (data) => { window.handedOn = data; };
    }, /^Game 1 was shared\.$/],
    ['the clipboard', () => {
      delete Navigator.prototype.share;
      Object.defineProperty(Navigator.prototype, 'clipboard', {
        configurable: true, get: () => ({ writeText: async (text) => { window.handedOn = text; } }),
      });
    }, /copied: paste them into a chat/],
    ['neither (plain http)', () => {
      Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true, get: () => undefined });
    }, /^Copy the link to game 1 and its result:/],
  ];
  await page.tap('#log-open');
  const button = page.getByRole('button', { name: 'Share game 1' }).first();
  const box = await button.boundingBox();
  assert.ok(box.width >= 44 && box.height >= 44, `Share is ${box.width} x ${box.height}`);
  const result = await page.evaluate(() => document.querySelector('#log tbody td[data-label="DATE"]').textContent);
  for (const [way, environment, told] of ways) {
    await page.evaluate(environment);
    await page.evaluate(() => { window.handedOn = null; document.getElementById('log-shared').textContent = ''; });
    await button.tap();
    await page.waitForFunction(() => document.getElementById('log-shared').textContent !== '');
    assert.match(await page.textContent('#log-shared'), told, way);
    const handed = await page.evaluate(() => {
      const copy = document.querySelector('#log-shared textarea');
      if (!copy) return window.handedOn;
      const selected = copy.value.slice(copy.selectionStart, copy.selectionEnd);
      return document.activeElement === copy && selected === copy.value ? copy.value : 'not selected';
    });
    const text = typeof handed === 'string' ? handed : `${handed.url}\n${handed.text}`;
    const [url, line] = text.split('\n');
    assert.ok(url.startsWith(link + 'DZ1'), `${way}: ${url}`);
    assert.ok(line.startsWith(`${result}: self-destruct, ZARGOTHS 0/`), `${way}: ${line}`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('Faster doubles the pace and Stop ends the replay, as the space bar and q do; Esc leaves the game', async () => {
  const { code } = sharedAtTerminal(GAME.flat());
  const native = replayCode(code);
  const { page, problems, close } = await openReplay(code, { state: 'replaying', init: () => { window.holdAt = 3; } });
  await page.waitForFunction(() => window.replayWaits.length === 3);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'replay-faster');
  await page.click('#replay-faster');
  await page.evaluate(() => { window.holdAt = 9; window.letGo(); });
  await page.waitForFunction(() => window.replayWaits.length === 9);
  await page.click('#replay-stop');
  await page.evaluate(() => window.letGo());
  await page.waitForFunction(() => window.darkzone.state === 'ended');
  const waits = await page.evaluate(() => window.replayWaits);
  // Faster ends the wait it comes in, and the waits after it are half as long.
  assert.deepEqual(waits.map((w) => w.ms), native.waits.slice(0, 9).map((w, k) => (k < 3 ? w.ms : w.ms / 2)));
  waits.forEach((w, k) => assert.deepEqual(w.screen, native.waits[k].screen, `wait ${k + 1}`));
  const ended = await shownAsEnded(page);
  assert.equal(ended.status, 'The replay was stopped.');
  assert.equal(ended.notice, '', 'a stopped replay is not said to end otherwise');
  assert.deepEqual(ended.offered, ['Continue', 'New game']);
  assert.deepEqual(problems, []);
  await close();

  // On a phone the replay's controls are keys of the keypad's size, in its place.
  const touch = await openReplay(code, { options: phone, state: 'replaying', init: () => { window.holdAt = 2; } });
  await touch.page.waitForFunction(() => window.replayWaits.length === 2);
  const boxes = async () => touch.page.evaluate(() => [...document.querySelectorAll('#replay button, #keys button')]
    .filter((b) => b.getBoundingClientRect().width > 0)
    .map((b) => ({ name: b.textContent, ...b.getBoundingClientRect().toJSON() })));
  for (const controls of [['Faster', 'Stop'], ['Continue', 'New game']]) {
    const shown = await boxes();
    assert.deepEqual(shown.map((b) => b.name), controls);
    for (const b of shown) {
      assert.ok(b.width >= 44 && b.height >= 44, `${b.name} is ${b.width} x ${b.height}`);
      assert.ok(b.left >= 0 && b.right <= 390 && b.top >= 0 && b.bottom <= 844, `${b.name} is off the screen`);
    }
    if (controls[0] === 'Faster') {
      await touch.page.tap('#replay-stop');
      await touch.page.evaluate(() => window.letGo());
      await touch.page.waitForFunction(() => window.darkzone.state === 'ended');
    }
  }
  assert.deepEqual(touch.problems, []);
  await touch.close();
});

// A shared game's code with its parts changed, and its check value made anew.
function changed(code, change) {
  const bytes = Buffer.from(code.slice(3), 'base64url');
  const body = change(Buffer.from(bytes.subarray(0, bytes.length - 8)));
  const check = createHash('sha256').update('DZ1').update(body).digest().subarray(0, 8);
  return 'DZ1' + Buffer.concat([body, check]).toString('base64url');
}

test('what may differ in a replay is said, in the page as at a terminal', async () => {
  const { code } = sharedAtTerminal(SHORT_GAME);
  // After the flags, the seed and the ending's fingerprint: the release's
  // length and characters ("1.0.0"), then the keys (this game read no
  // instructions, so no digest of them), packed four bits a key.
  const cases = [
    ['another release', (b) => { b[8] = '0'.charCodeAt(0); return b; },
      /played with DARK ZONE 0\.0\.0, so its replay may differ/, /played with darkzone 0\.0\.0: its replay may differ/],
    ['another DARKZONE.DOC', (b) => { b[0] |= 4; return Buffer.concat([b.subarray(0, 8 + b[7]), Buffer.alloc(32, 7), b.subarray(8 + b[7])]); },
      /read other instructions \(another DARKZONE\.DOC\), so their pages may differ/, /read another DARKZONE\.DOC/],
    ['another ending', (b) => { b[3] ^= 0xff; return b; },
      /^The replay did not end as the game did\.$/, /did not end as the game did/],
    // The password's last key and its Enter, four bits each, gone.
    ['keys that run out before the end', (b) => b.subarray(0, b.length - 1),
      /^The replay did not end as the game did\.$/, /did not end as the game did/],
  ];
  for (const [what, change, says, saysNatively] of cases) {
    const other = changed(code, change);
    const { page, problems, close } = await openReplay(other);
    const ended = await shownAsEnded(page);
    assert.match(ended.notice, says, what);
    assert.equal(ended.status, 'The replay has ended.', what);
    assert.deepEqual(problems, [], what);
    await close();
    const native = withStateFolder((state) => runNative(['--replay', other], state));
    assert.equal(native.status, 0, what);
    assert.match(native.stderr, saysNatively, what);
  }
});

test('a bad code gets one plain sentence, and the page offers a new game', async () => {
  const { code } = sharedAtTerminal(SHORT_GAME);
  const at = code.length >> 1;
  const cases = [
    ['a changed character', code.slice(0, at) + (code[at] === 'A' ? 'B' : 'A') + code.slice(at + 1), /damaged or cut short/],
    ['cut short', code.slice(0, 20), /damaged or cut short/],
    ['not a code', 'hello', /not a replay code/],
    ['a newer release\u2019s', 'DZ2' + code.slice(3), /newer release/],
    ['a character no code has', code.slice(0, at) + '.' + code.slice(at + 1), /a character no code has/],
  ];
  for (const [what, bad, says] of cases) {
    const { page, problems, close } = await openReplay(bad);
    const ended = await shownAsEnded(page);
    assert.match(ended.status, says, what);
    assert.match(ended.status, /^The replay code in this link cannot be played: it [^.]*\.$/, `${what}: ${ended.status}`);
    assert.equal(await page.locator('.error').count(), 1, what);
    assert.equal(ended.address, shared.server.url, what);
    assert.ok(ended.offered.includes('New game'), what);
    assert.deepEqual(await storedItems(page), {}, what);
    if (what === 'not a code') {
      await Promise.all([page.waitForEvent('load'), page.click('#replay-new-game')]);
      await settle(page, 0);
      assert.ok((await readGrid(page)).text.some((row) => row.includes('Press space bar to continue')), 'a new game starts');
    }
    assert.deepEqual(problems, [], what);
    await close();
  }
});
