// Every way a key reaches the game: a hardware keyboard's keydown, the text a
// soft keyboard or an input method puts into the typing area (input events
// that carry no key code), and the on-screen keys: with a mouse, a row of
// what soft keyboards lack or hide; on a touch screen, a keypad with every
// key the game reads, so that the soft keyboard stays down (the typing area
// asks for none) until the keypad's letters key brings it up. Each key goes
// to `press` by its KeyboardEvent.key name ("a", "é", "Enter", "Backspace",
// "F7"). Escape moves the focus out of the game, so a keyboard user is never
// trapped in it.
const NAMED_KEYS = new Set(['Enter', 'Backspace', 'Tab', 'F7', 'F8', 'F9', 'F10']);
// The typing area always holds these characters before what was typed into
// it, so a soft keyboard's Backspace has something to delete even at the
// start of a line.
const BASE = '\u00a0\u00a0';

// A hardware key the game uses: one character, Enter, Backspace, Tab or
// F7-F10. F1-F6 do nothing in the game, so they keep their browser meaning
// (F5 reloads); shortcuts with Ctrl, Alt or Meta stay with the browser
// (AltGr still types).
function gameKey(e) {
  if ((e.ctrlKey || e.metaKey || e.altKey) && !e.getModifierState('AltGraph')) return null;
  if (NAMED_KEYS.has(e.key)) return e.key;
  return [...e.key].length === 1 ? e.key : null;
}

export function attachKeyboard({ typing, screen, keys, letters, leaveTo, press, playing, touch }) {
  let sent = '';  // the typed text after BASE that has gone to the game
  let composing = false;

  function reset(rest = '') {
    sent = rest;
    typing.value = BASE + rest;
    typing.setSelectionRange(typing.value.length, typing.value.length);
  }

  // Text the typing area gained or lost since the last look: what was
  // removed from its end goes to the game as Backspaces, what was added as
  // characters (a line break as Enter). During a composition the text is
  // left as it is, so the input method can go on changing it.
  function takeText() {
    const before = BASE + sent;
    const now = typing.value;
    let common = 0;
    while (common < before.length && common < now.length && before[common] === now[common]) common++;
    if (common > 0 && /[\ud800-\udbff]/.test(before[common - 1])) common--;  // not inside a character
    for (let n = [...before.slice(common)].length; n > 0; n--) press('Backspace');
    let rest = before.slice(BASE.length, Math.max(common, BASE.length));
    for (const ch of now.slice(common)) {
      if (ch === '\r') continue;
      if (ch === '\n') {
        press('Enter');
        rest = '';
      } else {
        press(ch === '\t' ? 'Tab' : ch);
        rest += ch;
      }
    }
    sent = rest;
    if (!composing && typing.value !== BASE + rest) reset(rest);
  }

  // A key that did not come through the typing area: the text kept there
  // follows what it does to the line.
  function pressKey(name) {
    if (name === 'Enter') reset();
    else if (name === 'Backspace') reset([...sent].slice(0, -1).join(''));
    press(name);
  }

  function onKeyDown(e) {
    if (!playing()) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      leaveTo.focus();
      return;
    }
    // A soft keyboard or an input method: the text arrives as input.
    if (e.isComposing || e.keyCode === 229) return;
    const name = gameKey(e);
    if (name === null) return;
    e.preventDefault();
    pressKey(name);
  }

  typing.addEventListener('keydown', onKeyDown);
  // Keys typed while nothing on the page has the focus go to the game too.
  document.addEventListener('keydown', (e) => {
    if (e.target === document.body || e.target === document.documentElement) onKeyDown(e);
  });
  typing.addEventListener('compositionstart', () => { composing = true; });
  typing.addEventListener('compositionend', () => {
    composing = false;
    takeText();
  });
  typing.addEventListener('input', () => {
    if (playing()) takeText();
    else reset();
  });

  // A tap or click on the screen focuses the typing area, which brings up a
  // soft keyboard where there is one. When a soft keyboard comes or goes the
  // grid is fitted again (fit.js); the page goes back to its top, so the
  // grid stays in view above the keyboard.
  screen.addEventListener('click', () => typing.focus());
  window.visualViewport?.addEventListener('resize', () => {
    if (document.activeElement === typing) window.scrollTo(0, 0);
  });

  // On a touch screen the typing area takes keys without a soft keyboard,
  // until the letters key asks for one; it goes down again with another tap
  // of that key, or when the game loses the focus.
  function softKeyboard(up) {
    const mode = up ? 'text' : 'none';
    letters.setAttribute('aria-pressed', String(up));
    if (typing.inputMode === mode && document.activeElement === typing) return;
    typing.inputMode = mode;
    // A keyboard comes and goes as the typing area takes the focus.
    if (document.activeElement === typing) typing.blur();
    typing.focus({ preventScroll: true });
  }
  const setMode = () => {
    if (touch()) {
      typing.inputMode = 'none';
      letters.setAttribute('aria-pressed', 'false');
    } else {
      typing.removeAttribute('inputmode');
    }
  };
  letters.addEventListener('pointerdown', (e) => e.preventDefault());
  letters.addEventListener('click', () => softKeyboard(typing.inputMode !== 'text'));
  typing.addEventListener('blur', () => {
    if (!touch() || typing.inputMode !== 'text') return;
    // Taken back once the focus has settled elsewhere (not in the blur and
    // focus of softKeyboard itself).
    setTimeout(() => { if (document.activeElement !== typing) setMode(); });
  });
  window.matchMedia('(pointer: fine)').addEventListener('change', setMode);
  setMode();

  for (const button of keys.querySelectorAll('button[data-key]')) {
    // The on-screen keys leave the focus (and the soft keyboard) where it is.
    button.addEventListener('pointerdown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      if (playing()) pressKey(button.dataset.key);
    });
  }
  reset();
}
