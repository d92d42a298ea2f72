// Sizes the grid to the window: the largest font size at which the 80 x 25
// grid and its controls fit the visual viewport (the part of the window a
// soft keyboard leaves free). Rows are whole device pixels tall, and never
// taller than the font's own line, so the text is crisp at any pixel ratio
// and box characters, which reach a little past their cell, still join.
//
// With a fine pointer (a mouse) the controls are a row of keys and the menu
// under the grid, which is centred in the window, or at its top when the
// width is what limits it (narrow portrait), leaving room below. On a touch
// screen they are a keypad with every key the game reads, laid out in the
// way that leaves the grid the largest text: under it (portrait), beside it
// (landscape), or beside it and along its foot (a small landscape phone);
// when the room under the grid is short (a soft keyboard up) the keypad
// gives way to the keys a soft keyboard lacks before the grid shrinks. While
// a shared game plays back, its controls take the keypad's place.
import { ROWS, COLS } from './screen.js';

const MARGIN = 6;  // CSS pixels around the grid and its controls
const GAP = 6;     // between the grid and the controls

const TOUCH_MARGIN = 4;
const KEY = 44;      // a touch key is at least this wide and tall, CSS pixels
const KEY_MAX = 64;  // and grows with the room up to this
const KEY_GAP = 4;
const MENU = 30;     // the height of the menu's row of buttons on a touch screen
const LINE = 34;     // room for two lines of notices beside the grid, which keys 44 px tall give up
const SHORT_PAD_COST = 0.8;  // the whole keypad stays while the text keeps this share of its size

// Where each key of the keypad goes, by its data-key (the keyboard key by its id).
const AREAS = {
  '1': 'k1', '2': 'k2', '3': 'k3', '4': 'k4', '5': 'k5', '6': 'k6', '7': 'k7', '8': 'k8', '9': 'k9', '0': 'k0',
  '.': 'dot', '-': 'minus', 'Y': 'y', 'N': 'n', ' ': 'space',
  Enter: 'enter', Backspace: 'bs', F7: 'f7', F8: 'f8', F9: 'f9', F10: 'f10', letters: 'abc',
};
// The keypad: digits as on a phone, the answers and Enter on the right.
const PAD = ['f7 f8 f9 f10 abc', 'k1 k2 k3 bs bs', 'k4 k5 k6 y n', 'k7 k8 k9 space space', 'dot k0 minus enter enter'];
// What a soft keyboard lacks, when it is up.
const SHORT_PAD = ['f7 f8 f9 f10', 'enter enter bs abc'];
// A small landscape phone: the digits along the foot of the grid, the rest beside it.
const SIDE_PAD = ['f7 f8', 'f9 f10', 'y n', 'dot minus', 'space abc'];
const FOOT_PAD = 'k1 k2 k3 k4 k5 k6 k7 k8 k9 k0';

const KEY_AREAS = new Set(Object.values(AREAS));

const repeat = (name, n) => Array(n).fill(name).join(' ');
const sum = (n, size) => n * size + (n - 1) * KEY_GAP;  // n keys and the gaps between them
// The height of each of `rows` rows of keys beside the grid, under the menu
// button and the notices, in a column `height` tall: the notices keep their
// two lines while the keys stay 44 px tall.
const keyHeight = (height, rows) => Math.max(KEY, Math.min(KEY_MAX, (height - MENU - LINE - (rows + 1) * KEY_GAP) / rows));
// The grid's areas with `pad` (rows of `n` keys) under it, below the notices and the menu...
const underAreas = (pad, n) => [repeat('screen', n), repeat('line', n), repeat('menu', n), ...pad];
// ...or beside it, under the menu button and the notices.
const besideAreas = (pad, n) => [`screen . ${repeat('menu', n)}`, `screen . ${repeat('line', n)}`, ...pad.map((row) => `screen . ${row}`)];
// Whole device pixels from the window's edge, so every row starts on one.
const snap = (v, dpr) => Math.max(0, Math.round(v * dpr) / dpr);

export function fitToWindow({ stage, group, screen, controls }) {
  let font = null;  // the screen font's advance and line height, per pixel of font size
  const mouse = window.matchMedia('(pointer: fine)');
  const keys = [...controls.querySelectorAll('#keys button')];
  const menuOpener = controls.querySelector('#menu-open');
  const replaying = group.classList.contains('replaying');

  // The font's cell, measured on text of the screen's own font.
  function measureFont() {
    const probe = document.createElement('span');
    probe.className = 'probe';
    probe.textContent = '\u2550'.repeat(COLS);
    screen.appendChild(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    font = { advance: box.width / COLS / 100, height: box.height / 100 };
  }

  // The visible part of the window in CSS pixels at the page's own zoom: a
  // pinch zoom magnifies the grid instead of making it fit again.
  function viewport() {
    const vv = window.visualViewport;
    const width = document.documentElement.clientWidth;
    if (!vv) return { width, height: window.innerHeight };
    return { width: Math.min(width, vv.width * vv.scale), height: vv.height * vv.scale };
  }

  // Row height for a font size: whole device pixels, at most the font's line.
  const rowHeight = (size, dpr) => Math.max(1, Math.floor(size * font.height * dpr)) / dpr;

  // The largest font whose 80 columns fit `width` and whose 25 rows, of whole
  // device pixels each, fit `height`.
  function largestFont(width, height, dpr) {
    const byWidth = width / COLS / font.advance;
    const deviceRow = Math.floor((height * dpr) / ROWS);
    const byHeight = deviceRow < 1 ? 1 / font.height : ((deviceRow + 1) / dpr / font.height) * 0.9999;
    return Math.max(1, Math.min(byWidth, byHeight));
  }

  function setCells(size, dpr) {
    const s = screen.style;
    s.setProperty('--font-size', `${size}px`);
    s.setProperty('--cell-w', `${size * font.advance}px`);
    s.setProperty('--cell-h', `${rowHeight(size, dpr)}px`);
  }

  function fitForMouse(view, dpr) {
    controls.style.width = `${Math.max(0, view.width - 2 * MARGIN)}px`;
    const controlsHeight = controls.getBoundingClientRect().height;
    const width = view.width - 2 * MARGIN;
    const height = view.height - 2 * MARGIN - GAP - controlsHeight;
    const byWidth = width / COLS / font.advance;
    const size = Math.max(1, Math.min(byWidth, height / ROWS / font.height));
    const cellW = size * font.advance;
    const cellH = rowHeight(size, dpr);
    setCells(size, dpr);
    const groupHeight = ROWS * cellH + GAP + controlsHeight;
    stage.style.height = `${view.height}px`;
    group.style.top = `${size === byWidth ? MARGIN : snap((view.height - groupHeight) / 2, dpr)}px`;
    screen.style.marginLeft = `${snap((view.width - 2 * MARGIN - COLS * cellW) / 2, dpr)}px`;
    group.style.left = `${MARGIN}px`;
    group.style.setProperty('--gap', `${GAP}px`);
  }

  // The touch layouts. Each gives the font it allows in the window (w x h
  // inside the margins) and the grid's columns, rows and areas at that font.
  const touchLayouts = [
    {
      // Portrait: the grid across the width, the keypad under it.
      name: 'under',
      size: (w, h, dpr) => largestFont(w, h - MENU - sum(PAD.length, KEY) - 3 * KEY_GAP, dpr),
      place(size, w, h, dpr) {
        const gridH = ROWS * rowHeight(size, dpr);
        const key = Math.min(KEY_MAX, (h - gridH - MENU - 3 * KEY_GAP - (PAD.length - 1) * KEY_GAP) / PAD.length);
        return {
          // A grid kept small by the height leaves the keys their width.
          width: Math.max(COLS * size * font.advance, sum(5, KEY)),
          height: h,
          columns: `repeat(5, minmax(0, 1fr))`,
          rows: `${gridH}px minmax(0, 1fr) ${MENU}px repeat(${PAD.length}, ${key}px)`,
          areas: underAreas(PAD, 5),
        };
      },
    },
    {
      // Landscape: the keypad beside the grid, the menu button and the notices above it.
      name: 'beside',
      size: (w, h, dpr) => (h < MENU + sum(PAD.length, KEY) + 2 * KEY_GAP ? 0 : largestFont(w - 2 * KEY_GAP - sum(5, KEY), h, dpr)),
      place(size, w, h, dpr) {
        const gridW = COLS * size * font.advance;
        // A grid kept small by the width is shorter than the keypad beside it.
        const height = Math.min(h, Math.max(ROWS * rowHeight(size, dpr), MENU + LINE + sum(PAD.length, KEY) + 2 * KEY_GAP));
        const key = Math.min(KEY_MAX, (w - gridW - 2 * KEY_GAP - 4 * KEY_GAP) / 5);
        const keyH = keyHeight(height, PAD.length);
        return {
          width: gridW + 2 * KEY_GAP + sum(5, key),
          height,
          columns: `${gridW}px 0 repeat(5, ${key}px)`,
          rows: `${MENU}px minmax(0, 1fr) repeat(${PAD.length}, ${keyH}px)`,
          areas: besideAreas(PAD, 5),
          menuButton: true,
        };
      },
    },
    {
      // A small landscape phone: the digits along the grid's foot, the other
      // keys beside it under a menu button.
      name: 'around',
      size: (w, h, dpr) => largestFont(w - 2 * KEY_GAP - sum(2, KEY), h - KEY - KEY_GAP, dpr),
      place(size, w, h, dpr) {
        const gridW = COLS * size * font.advance;
        const gridH = ROWS * rowHeight(size, dpr);
        const key = Math.min(KEY_MAX, (w - gridW - 2 * KEY_GAP - KEY_GAP) / 2);
        const footH = Math.min(KEY_MAX, h - gridH - KEY_GAP);
        const sideH = keyHeight(gridH, SIDE_PAD.length);
        const digitW = (gridW - 9 * KEY_GAP) / 10;
        return {
          width: gridW + 2 * KEY_GAP + sum(2, key),
          height: gridH + KEY_GAP + footH,
          columns: `repeat(10, ${digitW}px) 0 repeat(2, ${key}px)`,
          rows: `${MENU}px minmax(0, 1fr) repeat(${SIDE_PAD.length}, ${sideH}px) ${footH}px`,
          areas: [`${repeat('screen', 10)} . menu menu`, `${repeat('screen', 10)} . line line`,
            ...SIDE_PAD.map((row) => `${repeat('screen', 10)} . ${row}`), `${FOOT_PAD} . bs enter`],
          menuButton: true,
        };
      },
      fits: (size, w, h, dpr) => ROWS * rowHeight(size, dpr) >= MENU + sum(SIDE_PAD.length, KEY) + 2 * KEY_GAP
        && COLS * size * font.advance >= sum(FOOT_PAD.split(' ').length, KEY),
      // Its keys, beside the grid and along its foot, leave no one place for a replay's controls.
      replay: false,
    },
    {
      // Portrait with a soft keyboard up: the grid keeps its size.
      name: 'short-under',
      short: true,
      size: (w, h, dpr) => largestFont(w, h - MENU - sum(SHORT_PAD.length, KEY) - 3 * KEY_GAP, dpr),
      place(size, w, h, dpr) {
        const gridH = ROWS * rowHeight(size, dpr);
        return {
          width: Math.max(COLS * size * font.advance, sum(4, KEY)),
          height: h,
          columns: `repeat(4, minmax(0, 1fr))`,
          rows: `${gridH}px minmax(0, 1fr) ${MENU}px repeat(${SHORT_PAD.length}, ${KEY}px)`,
          areas: underAreas(SHORT_PAD, 4),
        };
      },
    },
    {
      // Landscape with a soft keyboard up.
      name: 'short-beside',
      short: true,
      size: (w, h, dpr) => (h < MENU + sum(SHORT_PAD.length, KEY) + 2 * KEY_GAP ? 0 : largestFont(w - 2 * KEY_GAP - sum(4, KEY), h, dpr)),
      place(size, w, h, dpr) {
        const gridW = COLS * size * font.advance;
        const gridH = Math.max(ROWS * rowHeight(size, dpr), MENU + sum(SHORT_PAD.length, KEY) + 2 * KEY_GAP);
        return {
          width: gridW + 2 * KEY_GAP + sum(4, KEY),
          height: gridH,
          columns: `${gridW}px 0 repeat(4, ${KEY}px)`,
          rows: `${MENU}px minmax(0, 1fr) repeat(${SHORT_PAD.length}, ${KEY}px)`,
          areas: besideAreas(SHORT_PAD, 4),
          menuButton: true,
        };
      },
    },
  ];

  function fitForTouch(view, dpr) {
    const w = view.width - 2 * TOUCH_MARGIN;
    const h = view.height - 2 * TOUCH_MARGIN;
    // The layout with the largest text, the first listed of equals. The
    // whole keypad gives way to the short one only where keeping it would
    // cost the text more than a fifth of its size (a soft keyboard up).
    const largest = (layouts) => {
      let best = null;
      for (const layout of layouts) {
        if (replaying && layout.replay === false) continue;
        const size = layout.size(w, h, dpr);
        if (size <= 0 || (layout.fits && !layout.fits(size, w, h, dpr))) continue;
        if (!best || size > best.size + 1e-9) best = { layout, size };
      }
      return best;
    };
    const whole = largest(touchLayouts.filter((layout) => !layout.short));
    const short = largest(touchLayouts.filter((layout) => layout.short))
      ?? { layout: touchLayouts.find((layout) => layout.short), size: 1 };
    const { layout, size } = whole && whole.size >= SHORT_PAD_COST * short.size ? whole : short;
    const placed = layout.place(size, w, h, dpr);
    // A replay's controls take the place of every key.
    if (replaying) placed.areas = placed.areas.map((row) => row.split(' ').map((a) => (KEY_AREAS.has(a) ? 'replay' : a)).join(' '));
    setCells(size, dpr);
    const used = new Set(placed.areas.join(' ').split(' '));
    for (const key of keys) {
      const area = AREAS[key.dataset.key ?? key.id];
      key.style.gridArea = area;
      key.hidden = !used.has(area);
    }
    menuOpener.hidden = !placed.menuButton;
    group.dataset.layout = layout.name;
    const g = group.style;
    g.gridTemplateColumns = placed.columns;
    g.gridTemplateRows = placed.rows;
    g.gridTemplateAreas = placed.areas.map((row) => `"${row}"`).join(' ');
    g.width = `${placed.width}px`;
    g.height = `${placed.height}px`;
    g.left = `${snap(TOUCH_MARGIN + (w - placed.width) / 2, dpr)}px`;
    g.top = `${snap(TOUCH_MARGIN + (h - placed.height) / 2, dpr)}px`;
    stage.style.height = `${view.height}px`;
  }

  function fit() {
    if (!font) measureFont();
    const dpr = window.devicePixelRatio || 1;
    const view = viewport();
    const touch = !mouse.matches;
    group.classList.toggle('touch', touch);
    if (touch) {
      controls.style.width = '';
      screen.style.marginLeft = '';
      fitForTouch(view, dpr);
    } else {
      for (const property of ['gridTemplateColumns', 'gridTemplateRows', 'gridTemplateAreas', 'width', 'height']) group.style[property] = '';
      for (const key of keys) key.hidden = false;
      menuOpener.hidden = true;
      delete group.dataset.layout;
      fitForMouse(view, dpr);
    }
  }

  window.addEventListener('resize', fit);
  window.visualViewport?.addEventListener('resize', fit);
  mouse.addEventListener('change', fit);
  new ResizeObserver(() => { if (mouse.matches) fit(); }).observe(controls);
  document.fonts?.ready.then(() => {
    font = null;
    fit();
  });
  fit();
  return { fit, touch: () => !mouse.matches };
}
