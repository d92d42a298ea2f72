// The page side of the browser game: an 80 x 25 grid of cells that the game's
// screen is drawn into, the keyboard queue the game's key reads wait on, and
// the blink of blinking cells and the cursor. The game itself runs in
// darkzone.wasm; it calls present() and nextKey() through its browser backend.
'use strict';

(function () {
  const ROWS = 25;
  const COLS = 80;
  const BLINK_MS = 267;  // half a PC blink period
  const MAX_QUEUED = 64; // keys typed ahead of the game; more are dropped
  // F7-F10 type the game's commands; F1-F6 do nothing in the game, so they
  // keep their browser meaning (F5 reloads).
  const NAMED_KEYS = new Set(['Enter', 'Backspace', 'Tab', 'F7', 'F8', 'F9', 'F10']);

  const screenEl = document.getElementById('screen');
  const statusEl = document.getElementById('status');
  const rowEls = [];
  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement('div');
    row.className = 'row';
    screenEl.appendChild(row);
    rowEls.push(row);
  }
  const cursorEl = document.createElement('div');
  cursorEl.className = 'cursor';
  cursorEl.hidden = true;
  screenEl.appendChild(cursorEl);

  const shown = new Uint32Array(ROWS * COLS).fill(0x00E00020); // blank, light grey on black

  // Redraw one row as runs of cells that share their colours, so each run is
  // set as one piece of text and box characters join up.
  function drawRow(r) {
    const runs = [];
    let text = '';
    let attr = -1;
    const flush = () => {
      if (text === '') return;
      const span = document.createElement('span');
      span.className = 'f' + (attr & 15) + ' b' + ((attr >>> 4) & 7) + (attr & 128 ? ' blink' : '');
      span.textContent = text;
      runs.push(span);
    };
    for (let c = 0; c < COLS; c++) {
      const v = shown[r * COLS + c];
      const a = v >>> 21;
      if (a !== attr) {
        flush();
        attr = a;
        text = '';
      }
      text += String.fromCodePoint(v & 0x1FFFFF);
    }
    flush();
    rowEls[r].replaceChildren(...runs);
  }
  for (let r = 0; r < ROWS; r++) drawRow(r);

  const queue = [];       // {name, at}: keys typed and not yet read
  let waiter = null;      // resolves the game's pending key read
  let keyAt = null;       // when the key the game just read was pressed

  const page = {
    state: 'loading',     // loading, waiting, running, ended, failed
    keysRead: 0,
    presents: 0,
    firstScreenAt: null,  // ms after navigation start: the first screen painted
    latencies: [],        // ms from a keydown to the paint of its screen

    present(cells, row, col, visible) {
      for (let r = 0; r < ROWS; r++) {
        let changed = false;
        for (let i = r * COLS; i < (r + 1) * COLS; i++) {
          if (cells[i] !== shown[i]) {
            shown[i] = cells[i];
            changed = true;
          }
        }
        if (changed) drawRow(r);
      }
      // The cursor is drawn in the foreground colour of the cell under it.
      cursorEl.hidden = !visible;
      cursorEl.style.setProperty('--row', row - 1);
      cursorEl.style.setProperty('--col', col - 1);
      cursorEl.className = 'cursor f' + ((shown[(row - 1) * COLS + col - 1] >>> 21) & 15);
      cursorEl.dataset.row = row;
      cursorEl.dataset.col = col;
      page.presents++;
      const pressed = keyAt;
      keyAt = null;
      requestAnimationFrame(() => {
        const now = performance.now();
        if (page.firstScreenAt === null) page.firstScreenAt = now;
        if (pressed !== null) page.latencies.push(now - pressed);
      });
    },

    nextKey() {
      if (queue.length > 0) return Promise.resolve(take(queue.shift()));
      page.state = 'waiting';
      return new Promise((resolve) => { waiter = resolve; });
    },

    ended() {
      page.state = 'ended';
      statusEl.textContent = 'The game has ended. Reload the page to play again.';
    },

    failed(message) { fail(message); },

    queued() { return queue.length; },
  };

  function take(key) {
    page.keysRead++;
    keyAt = key.at;
    return key.name;
  }

  function fail(message) {
    page.state = 'failed';
    statusEl.textContent = message;
    statusEl.classList.add('error');
  }

  // A key the game can use: one character, Enter, Backspace, Tab or F7-F10.
  // Shortcuts with Ctrl, Alt or Meta stay with the browser (AltGr still types).
  function gameKey(e) {
    if ((e.ctrlKey || e.metaKey || e.altKey) && !e.getModifierState('AltGraph')) return null;
    if (NAMED_KEYS.has(e.key)) return e.key;
    return [...e.key].length === 1 ? e.key : null;
  }

  document.addEventListener('keydown', (e) => {
    if (page.state === 'ended' || page.state === 'failed') return;
    const name = gameKey(e);
    if (name === null) return;
    e.preventDefault();
    const key = { name, at: performance.now() };
    if (waiter) {
      const resolve = waiter;
      waiter = null;
      page.state = 'running';
      resolve(take(key));
    } else if (queue.length < MAX_QUEUED) {
      queue.push(key);
    }
  });

  setInterval(() => screenEl.classList.toggle('dim'), BLINK_MS);

  window.addEventListener('error', (e) => fail('The game stopped: ' + e.message));

  // Called when darkzone.js has loaded: start the game with the address's seed.
  window.darkzoneStart = function () {
    const params = new URLSearchParams(location.search);
    const seed = params.get('seed');
    statusEl.textContent = '';
    createDarkZone({
      arguments: seed === null ? [] : [seed],
      darkzonePage: page,
      print: () => {},
      printErr: (text) => fail(text),
      onAbort: (what) => fail('The game stopped: ' + what),
    }).then(() => {
      if (page.state === 'loading') page.state = 'running';
    }, (err) => fail('The game could not start: ' + err));
  };

  window.darkzoneMissing = () => fail('The game could not be loaded (darkzone.js is missing).');

  window.darkzone = page;
})();
