// Sizes the grid to the window: the largest font size at which the 80 x 25
// grid and the controls below it fit the visual viewport (the part of the
// window a soft keyboard leaves free), centred in it, or at its top when the
// width is what limits it (narrow portrait), leaving room below. Rows are
// whole device pixels tall, and never taller than the font's own line, so
// the text is crisp at any pixel ratio and box characters, which reach a
// little past their cell, still join.
import { ROWS, COLS } from './screen.js';

const MARGIN = 6;  // CSS pixels around the grid and its controls
const GAP = 6;     // between the grid and the controls

export function fitToWindow({ stage, group, screen, controls }) {
  let font = null;  // the screen font's advance and line height, per pixel of font size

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

  function fit() {
    if (!font) measureFont();
    const dpr = window.devicePixelRatio || 1;
    const view = viewport();
    controls.style.width = `${Math.max(0, view.width - 2 * MARGIN)}px`;
    const controlsHeight = controls.getBoundingClientRect().height;
    const width = view.width - 2 * MARGIN;
    const height = view.height - 2 * MARGIN - GAP - controlsHeight;
    const byWidth = width / COLS / font.advance;
    const size = Math.max(1, Math.min(byWidth, height / ROWS / font.height));
    const cellW = size * font.advance;
    const cellH = Math.max(1, Math.floor(size * font.height * dpr)) / dpr;
    const s = screen.style;
    s.setProperty('--font-size', `${size}px`);
    s.setProperty('--cell-w', `${cellW}px`);
    s.setProperty('--cell-h', `${cellH}px`);
    // Whole device pixels from the window's edge, so every row starts on one.
    const snap = (v) => Math.max(0, Math.round(v * dpr) / dpr);
    const groupHeight = ROWS * cellH + GAP + controlsHeight;
    stage.style.height = `${view.height}px`;
    group.style.top = `${size === byWidth ? MARGIN : snap((view.height - groupHeight) / 2)}px`;
    screen.style.marginLeft = `${snap((view.width - 2 * MARGIN - COLS * cellW) / 2)}px`;
    group.style.left = `${MARGIN}px`;
    group.style.setProperty('--gap', `${GAP}px`);
  }

  window.addEventListener('resize', fit);
  window.visualViewport?.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(controls);
  document.fonts?.ready.then(() => {
    font = null;
    fit();
  });
  fit();
  return { fit };
}
