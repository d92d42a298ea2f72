// The live region a screen reader reads out: each new line of the game's
// output is added to it as the game shows it. Box-drawing and block
// characters are left out (they frame the text, and read aloud they drown
// it), and so are the lines only they made. Only the latest lines are kept,
// so a long game does not grow the page.
const KEPT_LINES = 200;
const FRAMES = /[\u2500-\u259f]/g;

export function createSpoken(region) {
  return {
    add(lines) {
      for (const line of lines) {
        const text = line.replace(FRAMES, ' ').trim();
        if (!/[\p{L}\p{N}]/u.test(text)) continue;
        const p = document.createElement('p');
        p.textContent = text;
        region.appendChild(p);
      }
      while (region.childElementCount > KEPT_LINES) region.firstElementChild.remove();
    },
  };
}
