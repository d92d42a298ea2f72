// Games kept in the browser: a reload goes on exactly where the game was, a
// damaged stored game is dropped with a notice, one saved by a newer build is
// kept, a game open in one tab is not continued in another, the continue
// list and the new-game control, and the latest ten unfinished games kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, replay, readGrid, settle, press, openPage, expectedGrid, typed, resumeList } from './harness.mjs';

const shared = sharedBrowser();

const START = [' ', '2', 'Enter', ...typed('HAL'), 'Enter', 'N', 'Enter'];
const command = (...answers) => answers.flatMap((a) => [...typed(a), 'Enter']);

// Presses the keys and waits until the game has read them all.
async function play(page, keys) {
  const before = await page.evaluate(() => window.darkzone.keysRead);
  for (const name of keys) await press(page, name);
  await settle(page, before + keys.length);
}

// The games the page has stored: id -> record.
const stored = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
  .filter((k) => k.startsWith('darkzone.game.')).map((k) => [k.slice(14), JSON.parse(localStorage.getItem(k))])));

// Clicks a control that loads the page anew, and waits for the new game.
async function clickAndLoad(page, selector) {
  await Promise.all([page.waitForEvent('load'), page.click(selector)]);
  await settle(page, 0);
}

const isTitle = (grid) => grid.text.some((row) => row.includes('Press space bar to continue'));

test('a reload mid-game plays on as if it had never happened', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  // A move, fire and scans before the reload; more of them after it.
  const first = [...START, ...command('0', '3', '1'), ...command('1'), ...command('8', '200')];
  const then = [...command('3', '100'), ...command('0', '5', '0.5'), ...command('2'), ...command('14')];
  await play(page, first);
  const shown = await readGrid(page);
  await page.reload();
  await settle(page, 0);
  assert.deepEqual(await readGrid(page), shown, 'the screen after the reload');
  const spoken = await page.evaluate(() => [...document.querySelectorAll('#spoken p')].map((p) => p.textContent));
  assert.equal(spoken.at(-1), 'COMMAND:?', 'the live region reads the screen it comes back to');
  await play(page, then);
  assert.deepEqual(await readGrid(page), expectedGrid(replay(4242, [...first, ...then])));
  assert.equal(Object.keys(await stored(page)).length, 1);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a damaged stored game is dropped with a notice and a new game starts', async () => {
  const damages = {
    'a changed byte': (record) => {
      const bytes = Buffer.from(record.save, 'base64');
      bytes[bytes.length >> 1] ^= 0x40;
      return JSON.stringify({ ...record, save: bytes.toString('base64') });
    },
    'a cut-off save': (record) => JSON.stringify({ ...record, save: record.save.slice(0, 100) }),
    'not a record at all': () => '{"save": 12',
  };
  for (const [damage, spoil] of Object.entries(damages)) {
    const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
    await settle(page, 0);
    await play(page, START);
    const [[id, record]] = Object.entries(await stored(page));
    await page.evaluate(([key, value]) => localStorage.setItem(key, value), [`darkzone.game.${id}`, spoil(record)]);
    await page.reload();
    await settle(page, 0);
    assert.match(await page.textContent('#notice'), /(could not be read|damaged).*removed/, damage);
    assert.ok(isTitle(await readGrid(page)), `${damage}: a new game starts`);
    assert.deepEqual(Object.keys(await stored(page)), [], `${damage}: the damaged game is gone`);
    await play(page, START);
    assert.equal(Object.keys(await stored(page)).length, 1, `${damage}: the new game is kept`);
    assert.deepEqual(problems, [], damage);
    await context.close();
  }
});

test('a game saved by a newer build is kept, not continued by an older one', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url);
  await page.evaluate(() => localStorage.setItem('darkzone.game.newer', JSON.stringify(
    { format: 99, savedAt: Date.now(), stardate: '3500', enemies: 7, save: btoa('a format of the future') })));
  await page.reload();
  await settle(page, 0);
  assert.match(await page.textContent('#notice'), /newer version/);
  assert.ok(isTitle(await readGrid(page)));
  await play(page, START);
  const games = await stored(page);
  assert.equal(games.newer.format, 99);
  assert.equal(Object.keys(games).length, 2);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a game open in one tab is not continued in another', async () => {
  // Web Locks on secure pages; elsewhere (a page on the local network over
  // http) the tabs ask each other.
  for (const locks of ['Web Locks', 'tabs asking each other']) {
    const { page: first, context, problems } = await openPage(shared.browser, null);
    if (locks !== 'Web Locks') await context.addInitScript(() => { delete Navigator.prototype.locks; });
    await first.goto(shared.server.url + '?seed=4242');
    await settle(first, 0);
    await play(first, START);
    const second = await context.newPage();
    await second.goto(shared.server.url);
    await settle(second, 0);
    assert.ok(isTitle(await readGrid(second)), `${locks}: the second tab starts a new game`);
    await second.click('#continue');
    await second.waitForSelector('#games li');
    assert.match(await second.textContent('#games'), /open in another tab/, locks);
    // Once the first tab is closed its game can be continued from the second.
    const shown = await readGrid(first);
    await first.close();
    await second.click('#continue');  // closes the list
    await second.click('#continue');  // and opens it afresh
    await second.waitForSelector('#games button:not([disabled])');
    await clickAndLoad(second, '#games button');
    assert.deepEqual(await readGrid(second), shown, locks);
    assert.deepEqual(problems, [], locks);
    await context.close();
  }
});

test('new game keeps the unfinished one, which the continue list brings back', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  await play(page, [...START, ...command('14')]);
  const firstGame = await readGrid(page);
  await clickAndLoad(page, '#new-game');
  assert.ok(isTitle(await readGrid(page)));
  await play(page, START);
  assert.equal(Object.keys(await stored(page)).length, 2);
  assert.equal(await page.textContent('#continue'), 'Continue (1)');
  await page.click('#continue');
  const entry = await page.waitForSelector('#games button');
  // In the terminal's words: its list of the same game says the same.
  const [older] = Object.values(await stored(page)).sort((a, b) => a.savedAt - b.savedAt);
  const said = /stardate \S+, \d+ ZARGOTHS left/;
  const listed = said.exec(resumeList([Buffer.from(older.save, 'base64')]));
  assert.ok(listed, 'the terminal lists the game');
  assert.equal(said.exec(await entry.textContent())?.[0], listed[0]);
  await clickAndLoad(page, '#games button');
  assert.deepEqual(await readGrid(page), firstGame);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the latest ten unfinished games are kept', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  await play(page, START);
  const [[, record]] = Object.entries(await stored(page));
  // Eleven older games, saved a minute apart: twelve in all.
  await page.evaluate((r) => {
    for (let k = 1; k <= 11; k++) {
      localStorage.setItem(`darkzone.game.old${k}`, JSON.stringify({ ...r, savedAt: r.savedAt - k * 60000 }));
    }
  }, record);
  await play(page, command('1'));
  await page.waitForFunction(() => /keeps the latest/.test(document.getElementById('notice').textContent));
  const kept = Object.keys(await stored(page));
  assert.equal(kept.length, 10, JSON.stringify(kept));
  for (const gone of ['old10', 'old11']) assert.ok(!kept.includes(gone), `${gone} is the oldest: ${kept}`);
  assert.match(await page.textContent('#notice'), /keeps the latest 10/);
  assert.deepEqual(problems, []);
  await context.close();
});
