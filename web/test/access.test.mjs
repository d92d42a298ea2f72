// The page for players who do not see the screen or do not use a mouse: a
// label saying how to play, a live region that a screen reader reads each
// new line of output from, and a way out of the game's keys that is shown.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, settle, press, openPage, typed } from './harness.mjs';

const shared = sharedBrowser();

test('the live region reads the output of each command once', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  const keys = [' ', '2', 'Enter', ...typed('HAL'), 'Enter', 'N', 'Enter', ...typed('14'), 'Enter'];
  for (const name of keys) await press(page, name);
  await settle(page, keys.length);
  const region = await page.$eval('#spoken', (el) => ({
    role: el.getAttribute('role'), live: el.getAttribute('aria-live'), lines: [...el.children].map((p) => p.textContent),
  }));
  assert.equal(region.role, 'log');
  assert.equal(region.live, 'polite');
  assert.deepEqual(region.lines.slice(-4), ['COMMAND:?', '14', 'CURRENT POSITION: QUADRANT 5 - 2  SECTOR 1 - 7 .', 'COMMAND:?']);
  assert.ok(region.lines.some((l) => /STARDATE +3400$/.test(l)), 'the status panel was read');
  assert.ok(region.lines.includes('DARK-ZONE'), 'the title is read without its frame');
  assert.ok(!region.lines.some((l) => /^-+$/.test(l) || /[\u2500-\u259f]/.test(l)), 'no line of frames only');
  assert.equal(region.lines.filter((l) => l.startsWith('PLEASE ENTER YOUR SECRET PASSWORD')).length, 1);
  assert.ok(!region.lines.some((l) => l.includes('HAL')), 'the password is never read out');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the page says how to play, and Esc leaves the game for the controls', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  const typing = await page.$eval('#typing', (el) => ({
    focused: document.activeElement === el,
    label: el.getAttribute('aria-label'),
    description: document.getElementById(el.getAttribute('aria-describedby')).textContent,
  }));
  assert.ok(typing.focused, 'the game has the keys from the start');
  assert.match(typing.label, /type/i);
  assert.match(typing.description, /command number.*Enter/);
  assert.ok(await page.isVisible('#howto'));
  assert.match(await page.textContent('#focus-hint'), /Esc leaves the game/);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'continue');
  assert.match(await page.textContent('#focus-hint'), /tap the screen to play/);
  // Tab now moves on through the controls instead of typing into the game.
  const before = await page.evaluate(() => window.darkzone.keysRead);
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'new-game');
  assert.equal(await page.evaluate(() => window.darkzone.keysRead), before);
  assert.deepEqual(problems, []);
  await context.close();
});
