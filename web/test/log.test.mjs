// The captain's log in the browser: a game played to its end is in the log
// panel, which takes no keys from the game, leaves a waiting game exactly as
// it was, and survives a reload; the password is not in the stored log; a
// stored game whose ending is in the log is dropped, never continued; at a
// phone size the panel fits the screen; a browser that will not keep the log
// says so once and plays on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, replay, readGrid, settle, press, openPage, expectedGrid, typed, phone } from './harness.mjs';

const shared = sharedBrowser();

const START = [' ', '2', 'Enter', ...typed('HAL'), 'Enter', 'N', 'Enter'];
const SELF_DESTRUCT = ['6', 'Enter', ...typed('HAL'), 'Enter'];

async function play(page, keys) {
  const before = await page.evaluate(() => window.darkzone.keysRead);
  for (const name of keys) await press(page, name);
  await settle(page, before + keys.length);
}

// Opens the panel and waits for the game's listing (or its "no games").
async function openLog(page) {
  await page.evaluate(() => { document.getElementById('log-content').textContent = ''; });
  await page.click('#log-open');
  await page.waitForFunction(() => document.getElementById('log-content').textContent !== '');
}

// The panel's games: each table's caption and rows, as a screen reader
// finds them (by role), cell texts in order.
function loggedGames(page) {
  return page.evaluate(() => [...document.querySelectorAll('#log [role="table"]')].map((table) => ({
    caption: table.querySelector('caption').textContent,
    headings: [...table.querySelectorAll('[role="columnheader"]')].map((th) => th.textContent),
    rows: [...table.querySelectorAll('tbody [role="row"]')].map((tr) => [...tr.children].map((c) => c.textContent)),
  })));
}

const storedLog = (page) => page.evaluate(() => localStorage.getItem('darkzone.log'));

test('a finished game is in the captain\u2019s log, which survives a reload', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  await openLog(page);
  assert.equal(await page.textContent('#log-content'), 'No games yet.');
  // While the panel is open keys go to it, not to the game; Escape closes it.
  await page.keyboard.type('2N');
  assert.equal(await page.evaluate(() => window.darkzone.keysRead), 0);
  assert.equal(await page.evaluate(() => document.getElementById('log').open), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.getElementById('log').open), false);

  // Once closed, the game has every key again; the log opened while the game
  // waits at a prompt leaves it exactly as it was.
  await page.click('#screen');
  const keys = [...START, '1', '4', 'Enter'];
  await play(page, keys);
  await openLog(page);
  await page.click('#log-close');
  await page.click('#screen');
  await play(page, SELF_DESTRUCT);
  keys.push(...SELF_DESTRUCT);
  assert.deepEqual(await readGrid(page), expectedGrid(replay(4242, keys)));

  await openLog(page);
  const listed = await loggedGames(page);
  assert.deepEqual(listed.map((t) => t.caption), ['The best ratings', 'Every game, newest first']);
  const latest = listed[1];
  assert.deepEqual(listed[0].rows, latest.rows);
  // darkzone --log's columns, and the page's Share.
  assert.deepEqual(latest.headings, ['#', 'DATE', 'VERSION', 'SEED', 'ENDING', 'ZARGOTHS', 'STARDATES', 'RATING', 'Share']);
  assert.equal(latest.rows.length, 1);
  const [number, date, version, seed, ending] = latest.rows[0];
  assert.deepEqual([number, version, seed, ending], ['1', 'regular', '4242', 'self-destruct']);
  assert.match(date, /^\d{4}-\d\d-\d\d$/);
  assert.ok(!(await storedLog(page)).includes('HAL'), 'the password is in the log');
  await page.click('#log-close');

  // Listed once the program is over too, and after a reload.
  await page.click('#screen');
  await play(page, ['N', 'Enter']);
  assert.equal(await page.evaluate(() => window.darkzone.state), 'ended');
  await openLog(page);
  assert.deepEqual(await loggedGames(page), listed);
  await page.reload();
  await settle(page, 0);
  await openLog(page);
  assert.deepEqual(await loggedGames(page), listed);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a stored game whose ending is in the captain\u2019s log is dropped, not continued', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  await play(page, START);
  const games = () => page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('darkzone.game.')));
  const [key] = await games();
  const saved = await page.evaluate((k) => localStorage.getItem(k), key);
  await play(page, SELF_DESTRUCT);
  const log = await storedLog(page);
  assert.match(log, new RegExp(`^DZLOG2\t${key.slice('darkzone.game.'.length)}\t`), 'the record carries the game\u2019s id');
  // The browser kept the log but lost the dropping of the save (a crash,
  // say): the save is back, and the tab reloads into its game.
  await page.evaluate(([k, v]) => {
    localStorage.setItem(k, v);
    sessionStorage.setItem('darkzone.tab', k.slice('darkzone.game.'.length));
  }, [key, saved]);
  await page.reload();
  await settle(page, 0);
  assert.ok((await readGrid(page)).text.some((row) => row.includes('Press space bar to continue')), 'a new game starts');
  assert.ok(!(await games()).includes(key), 'the ended game\u2019s save is gone');
  assert.equal(await storedLog(page), log, 'and it is not logged again');
  assert.deepEqual(problems, []);
  await context.close();
});

test('at a phone size the captain\u2019s log fits the screen', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', phone);
  await settle(page, 0);
  await play(page, [...START, ...SELF_DESTRUCT]);
  // 30 games: ten best ratings and the latest 20.
  await page.evaluate(() => localStorage.setItem('darkzone.log', localStorage.getItem('darkzone.log').repeat(30)));
  await page.tap('#log-open');
  await page.waitForSelector('#log [role="table"]');
  const games = await loggedGames(page);
  assert.deepEqual(games.map((t) => [t.caption, t.rows.length]), [['The ten best ratings', 10], ['The latest 20 games, newest first', 20]]);
  const fit = await page.evaluate(() => {
    const panel = document.getElementById('log').getBoundingClientRect();
    const content = document.getElementById('log-content');
    const cells = [...content.querySelectorAll('tbody th, tbody td')].map((c) => c.getBoundingClientRect());
    return {
      panel: panel.toJSON(), width: innerWidth, height: innerHeight,
      overflow: content.scrollWidth - content.clientWidth,
      cellsInside: cells.every((c) => c.left >= panel.left && c.right <= panel.right),
      smallestText: Math.min(...[...content.querySelectorAll('td')].map((c) => parseFloat(getComputedStyle(c).fontSize))),
    };
  });
  assert.ok(fit.panel.left >= 0 && fit.panel.right <= fit.width && fit.panel.top >= 0 && fit.panel.bottom <= fit.height,
    `the panel ${JSON.stringify(fit.panel)} is outside the ${fit.width} x ${fit.height} screen`);
  assert.ok(fit.overflow <= 0, `the listing is ${fit.overflow} px too wide`);
  assert.ok(fit.cellsInside, 'a cell of the listing is cut off');
  assert.ok(fit.smallestText >= 14, `text of ${fit.smallestText} px`);
  await page.tap('#log-close');
  assert.equal(await page.evaluate(() => document.getElementById('log').open), false);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a browser that will not keep the captain\u2019s log says so once and plays on', async () => {
  const { page, context, problems } = await openPage(shared.browser, null);
  await context.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'darkzone.log') throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await page.goto(shared.server.url + '?seed=4242');
  await settle(page, 0);
  const keys = [...START, ...SELF_DESTRUCT, 'Y', 'Enter', ...START, ...SELF_DESTRUCT];
  await play(page, keys);
  assert.deepEqual(await readGrid(page), expectedGrid(replay(4242, keys)));
  const notice = await page.textContent('#notice');
  assert.equal(notice.match(/would not keep the captain\u2019s log/g)?.length, 1, notice);
  assert.equal(await storedLog(page), null);
  assert.deepEqual(problems, []);
  await context.close();
});
