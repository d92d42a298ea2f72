// The page on the screens players use: the grid fits the window at desktop
// and phone sizes (portrait, landscape, a soft keyboard taking half the
// height), a tap brings up the keyboard, soft-keyboard text and the
// on-screen keys play the game as the native game plays it, and typed
// characters outside ASCII reach the game as they reach the native one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, replay, readGrid, settle, press, keyDown, compose, openPage, expectedGrid } from './harness.mjs';

const shared = sharedBrowser();

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Where the grid and its controls are, in CSS pixels.
function measure(page) {
  return page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const screen = document.getElementById('screen');
    const cellH = parseFloat(getComputedStyle(screen).getPropertyValue('--cell-h'));
    return {
      view: { width: document.documentElement.clientWidth, height: window.innerHeight },
      screen: box('screen'),
      controls: box('controls'),
      deviceRowHeight: cellH * devicePixelRatio,
      rowTops: [...screen.querySelectorAll('.row')].map((r) => r.getBoundingClientRect().top - screen.getBoundingClientRect().top),
      cellH,
    };
  });
}

// The grid is inside the window, centred, as large as the tighter of its
// width and height allows (80 % of it at least, the controls included),
// with every row a whole number of device pixels tall.
function assertFits(m, where) {
  const { view, screen, controls } = m;
  assert.ok(screen.left >= 0 && screen.right <= view.width + 0.01, `${where}: the grid is cut off at a side`);
  assert.ok(screen.top >= 0 && controls.bottom <= view.height + 0.01, `${where}: the grid or its keys are cut off`);
  assert.ok(Math.abs(screen.left - (view.width - screen.right)) <= 1, `${where}: the grid is not centred`);
  const share = Math.max(screen.width / view.width, (controls.bottom - screen.top) / view.height);
  assert.ok(share >= 0.8, `${where}: the grid uses ${(share * 100).toFixed(0)} % of the window`);
  assert.ok(Math.abs(m.deviceRowHeight - Math.round(m.deviceRowHeight)) < 1e-6, `${where}: rows of ${m.deviceRowHeight} device pixels`);
  // Within the browser's layout unit (1/64 px): no rounding adds up row after row.
  m.rowTops.forEach((top, r) => assert.ok(Math.abs(top - r * m.cellH) <= 1 / 64, `${where}: row ${r + 1} is out of place`));
}

test('the grid fits desktop windows and phones, upright and sideways', async () => {
  const sizes = [
    ['1920 x 1080', { viewport: { width: 1920, height: 1080 } }],
    ['1280 x 720 at 125 %', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1.25 }],
    ['phone upright', phone],
    ['phone sideways', { ...phone, viewport: { width: 844, height: 390 } }],
    ['small phone', { ...phone, viewport: { width: 320, height: 480 }, deviceScaleFactor: 2 }],
  ];
  for (const [where, options] of sizes) {
    const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', options);
    await settle(page, 0);
    assertFits(await measure(page), where);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('at 1920 x 1080 the grid fills the height', async () => {
  const { page, context } = await openPage(shared.browser, shared.server.url + '?seed=4242', { viewport: { width: 1920, height: 1080 } });
  await settle(page, 0);
  const m = await measure(page);
  assert.ok(m.controls.bottom - m.screen.top >= 0.95 * 1080, `grid and keys ${m.controls.bottom - m.screen.top} px tall`);
  await context.close();
});

test('on a phone a tap brings up the keyboard and soft-keyboard text plays', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', phone);
  await settle(page, 0);
  await page.tap('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  // A soft keyboard sends text as input events without key codes; what it
  // lacks comes from the keys under the screen.
  const steps = [
    [' '], ['2', 'Enter'], ['H', 'A', 'L', 'Enter'], ['N', 'Enter'], ['F8'],
    ['1', '4', 'Enter'], ['1', '2', 'Backspace', '4', 'Enter'],
  ];
  const keys = [];
  for (const step of steps) {
    for (const name of step) {
      if ([...name].length === 1) await page.keyboard.insertText(name);
      else await page.tap(`#keys button[data-key="${name}"]`);
      keys.push(name);
    }
    await settle(page, keys.length);
    assert.deepEqual(await readGrid(page), expectedGrid(replay(4242, keys)), `after ${JSON.stringify(keys)}`);
  }
  // Taps on the keys leave the keyboard up.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  // With a soft keyboard taking half the height the grid shrinks to stay above it.
  await page.setViewportSize({ width: 390, height: 420 });
  await page.waitForTimeout(100);
  assertFits(await measure(page), 'phone with its keyboard up');
  assert.deepEqual(problems, []);
  await context.close();
});

test('characters outside ASCII reach the game as natively, typed or composed', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242');
  await settle(page, 0);
  // At a number question each echoes and is answered "?Redo from start", as
  // natively: é from a keyboard that has it, ß as a soft keyboard sends text
  // (no key code), ü composed by an input method.
  await press(page, ' ');
  await keyDown(page, 'é');
  await press(page, 'Enter');
  await page.keyboard.insertText('ß');
  await press(page, 'Enter');
  await compose(page, 'u', 'ü');
  await press(page, 'Enter');
  await settle(page, 9);  // the input method's u, taken back, then ü
  const shown = await readGrid(page);
  assert.deepEqual(shown, expectedGrid(replay(4242, [' ', 'é', 'Enter', 'ß', 'Enter', 'ü', 'Enter'])));
  for (const ch of ['é', 'ß', 'ü']) assert.ok(shown.text.some((row) => row.includes(ch)), `${ch} is not echoed`);
  assert.equal(shown.text.filter((row) => row.includes('?Redo from start')).length, 3);
  assert.deepEqual(problems, []);
  await context.close();
});
