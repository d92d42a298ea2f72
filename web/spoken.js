// The live region a screen reader reads out: each new line of the game's
// output is added to it as the game shows it. Only the latest lines are kept,
// so a long game does not grow the page.
const KEPT_LINES = 200;

export function createSpoken(region) {
  return {
    add(lines) {
      for (const line of lines) {
        const p = document.createElement('p');
        p.textContent = line.trim();
        region.appendChild(p);
      }
      while (region.childElementCount > KEPT_LINES) region.firstElementChild.remove();
    },
  };
}
