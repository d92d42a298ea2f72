// The 80 x 25 grid the game's screen is drawn into: one element per row, each
// row a few runs of cells that share their colours (so a run is one piece of
// text and box characters join up), the cursor, and the blink of blinking
// cells and the cursor, which blink together.
export const ROWS = 25;
export const COLS = 80;
const BLINK_MS = 267;  // half a PC blink period
const BLANK = 0x00E00020;  // a blank in light grey on black

export function createScreen(screenEl) {
  const rowEls = [];
  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement('div');
    row.className = 'row';
    // Each row placed on its own, so no rounding of row heights adds up.
    row.style.setProperty('--row', r);
    screenEl.appendChild(row);
    rowEls.push(row);
  }
  const cursorEl = document.createElement('div');
  cursorEl.className = 'cursor';
  cursorEl.hidden = true;
  screenEl.appendChild(cursorEl);
  const shown = new Uint32Array(ROWS * COLS).fill(BLANK);

  // Cells are packed as the game packs them: character in bits 0-20,
  // foreground in 21-24, background in 25-27, blink in bit 28.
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

  setInterval(() => screenEl.classList.toggle('dim'), BLINK_MS);

  return {
    cursor: { row: 1, col: 1 },

    // Redraws the rows that changed; the cursor takes the foreground colour
    // of the cell under it.
    draw(cells, row, col, visible) {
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
      cursorEl.hidden = !visible;
      // The cursor and the typing area (which a soft keyboard's input method
      // places its suggestions by) both stand at the cursor.
      screenEl.style.setProperty('--cursor-row', row - 1);
      screenEl.style.setProperty('--cursor-col', col - 1);
      cursorEl.className = 'cursor f' + ((shown[(row - 1) * COLS + col - 1] >>> 21) & 15);
      cursorEl.dataset.row = row;
      cursorEl.dataset.col = col;
      this.cursor = { row, col };
    },
  };
}
