// The page on the screens players use: the grid fits the window at desktop
// and phone sizes (portrait, landscape, a soft keyboard taking half the
// height), a tap brings up the keyboard, soft-keyboard text and the
// on-screen keys play the game as the native game plays it, and typed
// characters outside ASCII reach the game as they reach the native one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, replay, readGrid, settle, press, keyDown, compose, openPage, expectedGrid, phone } from './harness.mjs';

const shared = sharedBrowser();

// Where the grid and its controls are, in CSS pixels. On a touch screen the
// controls are laid out in the grid's own columns, so their box is the union
// of what shows of them.
function measure(page) {
  return page.evaluate(() => {
    const union = (rects) => {
      const r = rects.filter((b) => b.width > 0 && b.height > 0);
      const left = Math.min(...r.map((b) => b.left)), top = Math.min(...r.map((b) => b.top));
      const right = Math.max(...r.map((b) => b.right)), bottom = Math.max(...r.map((b) => b.bottom));
      return { left, top, right, bottom, width: right - left, height: bottom - top };
    };
    const box = (id) => {
      const el = document.getElementById(id);
      if (getComputedStyle(el).display !== 'contents') return el.getBoundingClientRect().toJSON();
      return union([...el.querySelectorAll('button, .menu, .line')].map((c) => c.getBoundingClientRect()));
    };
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

// The grid is inside the window, centred (with its keypad beside it, as
// one group), as large as the tighter of its width and height allows (80 %
// of it at least, the controls included), with every row a whole number of
// device pixels tall.
function assertFits(m, where) {
  const { view, screen, controls } = m;
  const group = { left: Math.min(screen.left, controls.left), right: Math.max(screen.right, controls.right) };
  assert.ok(screen.left >= 0 && screen.right <= view.width + 0.01, `${where}: the grid is cut off at a side`);
  assert.ok(screen.top >= 0 && controls.bottom <= view.height + 0.01, `${where}: the grid or its keys are cut off`);
  assert.ok(controls.left >= 0 && controls.right <= view.width + 0.01, `${where}: the keys are cut off at a side`);
  assert.ok(Math.abs(group.left - (view.width - group.right)) <= 1, `${where}: the grid is not centred`);
  const share = Math.max((group.right - group.left) / view.width, (Math.max(controls.bottom, screen.bottom) - screen.top) / view.height);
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

test('on a phone the keypad\u2019s ABC brings up the keyboard and soft-keyboard text plays', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', phone);
  await settle(page, 0);
  // A tap on the screen gives the game the keys without a soft keyboard;
  // ABC asks for one, and a second tap takes it away.
  await page.tap('#screen');
  const typing = () => page.evaluate(() => [document.activeElement.id, document.activeElement.inputMode]);
  assert.deepEqual(await typing(), ['typing', 'none']);
  await page.tap('#letters');
  assert.deepEqual(await typing(), ['typing', 'text']);
  assert.equal(await page.getAttribute('#letters', 'aria-pressed'), 'true');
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
  // Taps on the keys leave the keyboard up, until ABC takes it away.
  assert.deepEqual(await typing(), ['typing', 'text']);
  await page.tap('#letters');
  assert.deepEqual(await typing(), ['typing', 'none']);
  // With a soft keyboard taking half the height the keypad gives way to the
  // keys it lacks, and the grid keeps its size.
  const upright = await measure(page);
  await page.setViewportSize({ width: 390, height: 420 });
  await page.waitForFunction(() => document.getElementById('console').dataset.layout === 'short-under');
  const keyboardUp = await measure(page);
  assertFits(keyboardUp, 'phone with its keyboard up');
  assert.equal(keyboardUp.cellH, upright.cellH, 'the rows are as tall as without the keyboard');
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

// Every key on the screen, the grid and the page's own controls, in CSS pixels.
function touchLayout(page) {
  return page.evaluate(() => {
    const rect = (el) => el.getBoundingClientRect().toJSON();
    const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    return {
      view: { width: document.documentElement.clientWidth, height: window.innerHeight },
      layout: document.getElementById('console').dataset.layout,
      fontSize: parseFloat(getComputedStyle(document.querySelector('#screen .row')).fontSize),
      cellH: parseFloat(getComputedStyle(document.getElementById('screen')).getPropertyValue('--cell-h')),
      screen: rect(document.getElementById('screen')),
      // Each key with how far its widest word reaches past its sides.
      keys: [...document.querySelectorAll('#keys button')].filter(shown).map((b) => {
        const words = document.createRange();
        words.selectNodeContents(b);
        const r = rect(b), w = words.getBoundingClientRect();
        return { name: b.getAttribute('aria-label') || b.textContent, ...r, spill: Math.max(r.left - w.left, w.right - r.right) };
      }),
      others: [...document.querySelectorAll('#menu-open, .menu, .line')].filter(shown).map((el) => ({ name: el.id || el.className, ...rect(el) })),
    };
  });
}

const overlap = (a, b) => a.left < b.right - 0.01 && b.left < a.right - 0.01 && a.top < b.bottom - 0.01 && b.top < a.bottom - 0.01;

test('on touch screens the keypad and the grid share the screen, upright and sideways', async () => {
  // [where, viewport, smallest text, where the keypad goes]
  const phones = [
    ['landscape', { width: 844, height: 390 }, 12, 'beside'],
    ['small landscape', { width: 667, height: 375 }, 11, 'beside'],
    // The grid is kept small by the width, and shorter than the keypad beside it.
    ['smallest landscape', { width: 568, height: 320 }, 6.5, 'beside'],
    ['portrait', { width: 390, height: 844 }, 7.8, 'under'],
    ['small portrait', { width: 360, height: 740 }, 7.2, 'under'],
  ];
  for (const [where, viewport, smallest, side] of phones) {
    const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', { ...phone, viewport });
    await settle(page, 0);
    const m = await touchLayout(page);
    assert.ok(m.fontSize >= smallest, `${where}: text of ${m.fontSize} px`);
    assert.equal(m.keys.length, 22, `${where}: the whole keypad`);
    const all = [{ name: 'grid', ...m.screen }, ...m.keys, ...m.others];
    for (const item of all) {
      assert.ok(item.left >= 0 && item.top >= 0 && item.right <= m.view.width + 0.01 && item.bottom <= m.view.height + 0.01,
        `${where}: ${item.name} is outside the window`);
    }
    for (const key of m.keys) assert.ok(key.width >= 44 && key.height >= 44, `${where}: ${key.name} is ${key.width} x ${key.height}`);
    for (const key of m.keys) assert.ok(key.spill <= 0.5, `${where}: the words of ${key.name} spill ${key.spill} px out of it`);
    all.forEach((a, i) => all.slice(i + 1).forEach((b) => assert.ok(!overlap(a, b), `${where}: ${a.name} overlaps ${b.name}`)));
    const group = { left: Math.min(...all.map((r) => r.left)), right: Math.max(...all.map((r) => r.right)) };
    assert.ok(Math.abs(group.left - (m.view.width - group.right)) <= 1, `${where}: grid and keypad are not centred`);
    if (side === 'under') {
      assert.ok(m.screen.width >= m.view.width - 10, `${where}: the grid does not span the width`);
      assert.ok(m.keys.every((k) => k.top >= m.screen.bottom), `${where}: a key is not under the grid`);
    } else {
      assert.ok(m.keys.filter((k) => k.left >= m.screen.right).length >= 12, `${where}: the keypad is not beside the grid`);
    }
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('with a mouse the page keeps its row of keys and shows no keypad', async () => {
  const { page, context, problems } = await openPage(shared.browser, shared.server.url + '?seed=4242', { viewport: { width: 1280, height: 720 } });
  await settle(page, 0);
  const shown = await page.evaluate(() => [...document.querySelectorAll('#keys button, #menu-open')]
    .filter((b) => b.getClientRects().length > 0).map((b) => b.innerText));
  assert.deepEqual(shown, ['Enter', '\u232B', 'F7', 'F8', 'F9', 'F10']);
  assert.equal(await page.evaluate(() => document.getElementById('typing').getAttribute('inputmode')), null);
  assertFits(await measure(page), 'desktop');
  assert.deepEqual(problems, []);
  await context.close();
});

test('on a phone held sideways the page\u2019s notices and failures can be read', async () => {
  // [where, viewport, what the page is given, the element that must show]
  const cases = [
    ['landscape, a damaged stored game', { width: 844, height: 390 }, 'damaged', '#notice'],
    ['landscape, darkzone.wasm missing', { width: 844, height: 390 }, 'missing', '.error'],
    ['small landscape, darkzone.wasm missing', { width: 667, height: 375 }, 'missing', '.error'],
    ['smallest landscape, darkzone.wasm missing', { width: 568, height: 320 }, 'missing', '.error'],
  ];
  for (const [where, viewport, given, selector] of cases) {
    if (given === 'missing') shared.server.overrides.set('darkzone.wasm', null);
    const { page, context } = await openPage(shared.browser, null, { ...phone, viewport, serviceWorkers: 'block' });
    if (given === 'damaged') await page.addInitScript(() => localStorage.setItem('darkzone.game.damaged', '{"save": 12'));
    await page.goto(shared.server.url);
    await page.waitForFunction(() => ['waiting', 'failed'].includes(window.darkzone?.state));
    // Every line of it inside what its scroller shows, and inside the window.
    const seen = await page.evaluate((s) => {
      const el = document.querySelector(s);
      const text = el.getBoundingClientRect(), line = el.closest('.line').getBoundingClientRect();
      return { text: el.textContent, height: text.height, inside: text.top >= line.top - 0.5 && text.bottom <= line.bottom + 0.5 && text.bottom <= innerHeight && text.right <= innerWidth };
    }, selector);
    assert.ok(seen.text.length > 0 && seen.height > 0 && seen.inside, `${where}: "${seen.text}" cannot be read`);
    shared.server.overrides.clear();
    await context.close();
  }
});
