// The page: checks that the browser can run the game, picks the game this tab
// plays (its own after a reload, else the latest unfinished game no other
// tab plays, else a new one), starts darkzone.wasm and joins it to the grid,
// the keyboard, the live region, the stored games and the captain's log. An
// address with #replay=CODE plays that shared game back instead, and leaves
// the stored games, the log and the other tabs' games alone.
// window.darkzone is the game object darkzone.wasm calls (see
// src/web/emscripten_page.cpp).
import { createScreen } from './screen.js';
import { fitToWindow } from './fit.js';
import { attachKeyboard } from './keyboard.js';
import { createSpoken } from './spoken.js';
import { KEPT, listGames, readSave, writeSave, dropGame, newGameId, describe } from './saves.js';
import { claim, release, heldElsewhere } from './tab_lock.js';
import { LOG_KEY, readLog, writeLog, createLogPanel } from './log.js';
import { keepOffline } from './offline.js';
import { replayCode, shareGame } from './share.js';

const MAX_QUEUED = 64;        // keys typed ahead of the game; more are dropped
// In this tab's session storage: the id of the game it plays ("new" asks for
// a new game), and whether it has reloaded into a newer build already.
const TAB_GAME = 'darkzone.tab';
const TAB_UPDATED = 'darkzone.updated';
const RELOAD_WAIT_MS = 3000;  // how long a reloaded tab waits for its old page to let its game go
const NEWER_BUILD_WAIT_MS = 8000;

const $ = (id) => document.getElementById(id);
const statusEl = $('status');
const noticeEl = $('notice');
const typing = $('typing');
const params = new URLSearchParams(location.search);
const replaying = replayCode();  // the code of the shared game this page plays back, or null
const LOADING = 'Loading\u2026';

const grid = createScreen($('screen'));
const spoken = createSpoken($('spoken'));
const offline = keepOffline();
const queue = [];   // {name, at}: keys typed and not yet read
let waiter = null;  // resolves the game's pending key read
let keyAt = null;   // when the key the game just read was pressed
let gameId = null;  // the game this tab plays
let saveFormat = 0; // the newest save format this build reads
let saveRefusedShown = false;
let instance = null;  // the running darkzone.wasm, once it has started
let sharing = 0;      // the number of the game of the log being shared
let hints = () => {};  // says how to play, with the keys there are

function session(key, value) {
  try {
    if (value === undefined) return sessionStorage.getItem(key);
    sessionStorage.setItem(key, value);
  } catch {
    // session storage switched off: a reload starts afresh
  }
  return null;
}
const tabGame = (value) => session(TAB_GAME, value);

// A short notice beside the grid; each is said once.
function notice(text) {
  if (noticeEl.textContent.includes(text)) return;
  noticeEl.textContent = noticeEl.textContent ? `${noticeEl.textContent} ${text}` : text;
}

function fail(message) {
  page.state = 'failed';
  $('console').classList.add('failed');
  statusEl.textContent = message;
  statusEl.classList.add('error');
}

function take(key) {
  page.keysRead++;
  keyAt = key.at;
  return key.name;
}

function press(name) {
  if (page.state === 'ended' || page.state === 'failed') return;
  closeMenus();
  const key = { name, at: performance.now() };
  if (waiter) {
    const resolve = waiter;
    waiter = null;
    if (page.state === 'waiting') page.state = 'running';
    resolve(take(key));
  } else if (queue.length < MAX_QUEUED) {
    queue.push(key);
  }
}

// A new game for this tab: its own id, which no other tab can hold.
function startNewGame() {
  gameId = newGameId();
  claim(gameId);
  tabGame(gameId);
}

// The game this tab continues, or null for a new one. A game saved by a
// newer build is kept for it: the page looks for that build and reloads
// into it; without one, the game is left for later and another is picked.
async function chooseGame() {
  const { games, damaged } = listGames();
  if (damaged.length > 0) {
    damaged.forEach(dropGame);
    notice('A stored game was damaged and has been removed.');
  }
  const wanted = tabGame();
  const own = games.find((g) => g.id === wanted);
  let candidates;
  if (wanted === 'new') candidates = [];
  else if (own) candidates = [own];
  else candidates = params.has('seed') ? [] : games;
  let newerLookedFor = false;
  for (const game of candidates) {
    if (game.format > saveFormat) {
      if (!newerLookedFor && await loadNewerBuild()) return new Promise(() => {});  // the page reloads
      newerLookedFor = true;
      notice('A game saved by a newer version of DARK ZONE is kept for it: reload the page while online to continue it.');
      continue;
    }
    if (await claim(game.id, game === own ? RELOAD_WAIT_MS : 0)) return game;
    if (game === own) notice('This tab\u2019s game is open in another tab, so a new game starts here.');
  }
  return null;
}

async function loadNewerBuild() {
  if (session(TAB_UPDATED)) return false;  // tried once already in this tab
  const found = await offline.newerBuild(NEWER_BUILD_WAIT_MS);
  if (found) {
    session(TAB_UPDATED, '1');
    location.reload();
  }
  return found;
}

async function pruneOldGames() {
  const { games } = listGames();
  if (games.length <= KEPT) return;
  const busy = await heldElsewhere();
  let excess = games.length - KEPT;
  for (const game of [...games].reverse()) {
    if (excess <= 0) break;
    if (game.id === gameId || busy.has(game.id)) continue;
    dropGame(game.id);
    excess--;
    notice(`An older unfinished game (${describe(game)}) was removed: the browser keeps the latest ${KEPT}.`);
  }
  countGames();
}

// The "continue" list: every other unfinished game, newest first, and the
// reason any of them cannot be continued from here.
async function showGames() {
  const list = $('games');
  const busy = await heldElsewhere();
  const items = listGames().games.filter((g) => g.id !== gameId).map((game) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = describe(game);
    if (busy.has(game.id)) {
      button.disabled = true;
      button.textContent += ' (open in another tab)';
    } else if (game.format > saveFormat) {
      button.disabled = true;
      button.textContent += ' (saved by a newer version)';
    }
    button.addEventListener('click', () => switchTo(game.id));
    item.appendChild(button);
    return item;
  });
  if (items.length === 0) {
    const item = document.createElement('li');
    item.textContent = 'No other unfinished games.';
    items.push(item);
  }
  list.replaceChildren(...items);
}

// The continue list and the menu over the grid close as the game goes on.
function closeMenus() {
  if (!$('games').hidden) {
    $('games').hidden = true;
    $('continue').setAttribute('aria-expanded', 'false');
  }
  $('menu-open').setAttribute('aria-expanded', 'false');
}

// The game takes the keys again (the soft keyboard stays down on a touch screen).
function focusGame() {
  typing.focus({ preventScroll: true });
}

function countGames() {
  const others = listGames().games.filter((g) => g.id !== gameId).length;
  $('continue').textContent = others > 0 ? `Continue (${others})` : 'Continue';
}

// Leaves this game (saved at its last command prompt) for another one.
function switchTo(id) {
  tabGame(id);
  location.assign(location.pathname);
}

// The end of a replay, or a code that cannot be played: the address loses
// its #replay (a reload does not play it again), and the page offers what
// to play next, Continue (the tab's own game, or the latest unfinished one,
// as a visit does) and New game.
function replayOver(status) {
  page.state = 'ended';
  statusEl.textContent = status;
  history.replaceState(history.state, '', location.pathname + location.search);
  for (const id of ['replay-faster', 'replay-stop']) $(id).hidden = true;
  for (const id of ['replay-continue', 'replay-new-game']) $(id).hidden = false;
  $('replay-continue').focus({ preventScroll: true });
  hints();
}

const page = {
  state: 'loading',     // loading, waiting, running, replaying, ended, failed
  keysRead: 0,
  presents: 0,
  firstScreenAt: null,  // ms after navigation start: the first screen painted
  latencies: [],        // ms from a keydown to the paint of its screen

  present(cells, row, col, visible) {
    grid.draw(cells, row, col, visible);
    if (page.presents === 0 && statusEl.textContent === LOADING) statusEl.textContent = '';
    page.presents++;
    const pressed = keyAt;
    keyAt = null;
    requestAnimationFrame(() => {
      const now = performance.now();
      if (page.firstScreenAt === null) {
        page.firstScreenAt = now;
        setTimeout(offline.start);
      }
      if (pressed !== null) page.latencies.push(now - pressed);
    });
  },

  nextKey() {
    if (queue.length > 0) return Promise.resolve(take(queue.shift()));
    page.state = 'waiting';
    return new Promise((resolve) => { waiter = resolve; });
  },

  // A replay's wait between two steps: the viewer's next key (Faster is a
  // space, Stop a q), or null once `ms` have gone by without one.
  nextKeyWithin(ms) {
    if (queue.length > 0) return Promise.resolve(take(queue.shift()));
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        waiter = null;
        resolve(null);
      }, ms);
      waiter = (name) => {
        clearTimeout(timer);
        resolve(name);
      };
    });
  },

  announce(lines) { spoken.add(lines); },

  async savedGame(newestFormat) {
    saveFormat = newestFormat;
    const game = await chooseGame();
    const save = game && readSave(game.id);
    if (game && !save) {
      dropGame(game.id);
      notice('A stored game was damaged and has been removed.');
    }
    if (!save) {
      if (game) release(game.id);
      startNewGame();
      countGames();
      return null;
    }
    gameId = game.id;
    tabGame(gameId);
    countGames();
    return save;
  },

  store(save, stardate, enemies) {
    if (!writeSave(gameId, saveFormat, save, stardate, enemies)) {
      if (!saveRefusedShown) notice('This browser does not let the page keep the game (its storage is full or switched off): play goes on, but a reload loses it.');
      saveRefusedShown = true;
      return;
    }
    pruneOldGames();
  },

  refused(why) {
    dropGame(gameId);
    release(gameId);
    console.warn(`DARK ZONE: the stored game was refused: ${why}`);
    notice('The stored game could not be read and has been removed; a new game starts.');
    startNewGame();
    countGames();
  },

  gameId() { return gameId; },

  gameEnded() {
    dropGame(gameId);
    release(gameId);
    startNewGame();
    countGames();
  },

  storedLog() { return readLog(); },

  keepLog(text) {
    if (!writeLog(text)) return false;
    setTimeout(logPanel.refresh);  // an open log shows the game just ended
    return true;
  },

  logNotKept() {
    notice('This browser would not keep the captain\u2019s log (its storage is full or switched off): play goes on, without the finished game in the log.');
  },

  showLog(listing) { logPanel.show(listing); },

  shareOffered(code, result) {
    shareGame(sharing, code, result, { told: logPanel.told, shown: logPanel.shown });
  },

  shareRefused(why) { logPanel.told(`Game ${sharing} cannot be shared: ${why}.`); },

  replayStarts(otherRelease, otherDocument) {
    page.state = 'replaying';
    statusEl.textContent = 'Replaying a shared game.';
    if (otherRelease) notice(`This game was played with DARK ZONE ${otherRelease}, so its replay may differ.`);
    if (otherDocument) notice('This game read other instructions (another DARKZONE.DOC), so their pages may differ.');
  },

  replayEnded(stopped, asRecorded) {
    if (!stopped && !asRecorded) notice('The replay did not end as the game did.');
    replayOver(stopped ? 'The replay was stopped.' : 'The replay has ended.');
  },

  replayRefused(why) {
    statusEl.classList.add('error');
    replayOver(`The replay code in this link cannot be played: ${why}.`);
  },

  ended() {
    if (replaying !== null) return;  // replayEnded says how it ended
    page.state = 'ended';
    statusEl.textContent = 'The game has ended: New game starts another.';
  },

  failed(message) { fail(message); },

  queued() { return queue.length; },
};
window.darkzone = page;

// The game lists its log while it waits for a key, or once it has ended.
const logPanel = createLogPanel({
  dialog: $('log'), content: $('log-content'), opener: $('log-open'), closer: $('log-close'), shared: $('log-shared'),
  list: () => {
    if (page.state === 'failed') return 'The captain\u2019s log cannot be shown while the game cannot run.';
    if (instance === null) return 'The captain\u2019s log shows once the game has loaded.';
    instance._darkzone_show_log();
    return null;
  },
  // The game gives the code and the result back through shareOffered.
  share: (number) => {
    sharing = number;
    instance._darkzone_share(number);
  },
});

// --- Starting the game -------------------------------------------------------

const fileProblem = (file, what) => `The game's file ${file} ${what}: copy the whole web/dist folder to the server again, then reload the page.`;
const stopped = 'The game stopped unexpectedly: reload the page to go on from the last command.';

// darkzone.wasm, compiled by the page as it arrived (index.html), started;
// a missing, damaged or unreachable file is told in the game's own words.
function instantiateWasm(imports, receive) {
  window.darkzoneCode
    .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
    .catch((e) => {
      if (e.message === 'missing') fail(fileProblem('darkzone.wasm', 'is missing'));
      else if (e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError) fail(fileProblem('darkzone.wasm', 'is damaged'));
      else fail('The game could not be downloaded: check the connection, then reload the page.');
    });
  return {};
}

function run() {
  if (typeof window.createDarkZone !== 'function') {
    fail(fileProblem('darkzone.js', 'is damaged'));
    return;
  }
  const seed = params.get('seed');
  window.createDarkZone({
    arguments: replaying !== null ? ['--replay', replaying] : seed === null ? [] : [seed],
    darkzonePage: page,
    instantiateWasm,
    print: () => {},
    printErr: () => {},
    onAbort: () => fail(stopped),
  }).then((module) => {
    instance = module;
    if (page.state === 'loading') page.state = 'running';
    logPanel.refresh();
  }, () => { if (page.state !== 'failed') fail(stopped); });
}

// darkzone.js, which the page loads beside this script (index.html), runs
// the game once both are in.
function start() {
  statusEl.textContent = LOADING;
  const script = $('game-script');
  const missing = () => fail(fileProblem('darkzone.js', 'is missing'));
  if (script.dataset.state === 'loaded') run();
  else if (script.dataset.state === 'missing') missing();
  else {
    script.addEventListener('load', run);
    script.addEventListener('error', missing);
  }
}

const styled = getComputedStyle(document.documentElement).getPropertyValue('--darkzone-style').trim() === '1';
if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  fail('This browser cannot run WebAssembly, which DARK ZONE needs: open the page in a current browser, or turn WebAssembly on.');
} else if (!styled) {
  fail(fileProblem('darkzone.css', 'is missing'));
} else {
  // A replay's controls take the place of the game's keys.
  if (replaying !== null) {
    $('console').classList.add('replaying');
    $('replay').hidden = false;
  }
  const layout = fitToWindow({ stage: $('stage'), group: $('console'), screen: $('screen'), controls: $('controls') });
  attachKeyboard({
    typing, screen: $('screen'), keys: $('keys'), letters: $('letters'),
    leaveTo: replaying === null ? $('continue') : $('replay-faster'), press,
    playing: () => page.state !== 'ended' && page.state !== 'failed',
    touch: layout.touch,
  });
  // Words for the keys there are: a touch screen has no Esc, and needs no
  // tap on the screen to play.
  hints = () => {
    const touch = layout.touch();
    const replayed = replaying !== null && page.state === 'ended';
    if (replayed) {
      $('howto').textContent = 'Continue goes on with your own game (or starts one), New game starts afresh.';
    } else if (replaying !== null) {
      $('howto').textContent = touch
        ? 'A shared game plays back: Faster doubles its pace, Stop ends it.'
        : 'A shared game plays back: Faster or the space bar doubles its pace, Stop or q ends it.';
    } else {
      $('howto').textContent = touch
        ? 'Tap a command number on the keypad, then Enter; F7 to F10 type 1, 2, 15 and 98, and ABC brings up the keyboard for letters.'
        : 'Type a command number and press Enter; F7 to F10 type 1, 2, 15 and 98.';
    }
    const focused = document.activeElement === typing;
    $('focus-hint').textContent = touch || replayed ? '' : focused ? 'Esc leaves the game.' : 'Click or tap the screen to play.';
  };
  window.matchMedia('(pointer: fine)').addEventListener('change', hints);
  // A choice in the menu over the grid closes it (the continue list stays with it).
  $('menu').addEventListener('click', (e) => {
    if (e.target.closest('#new-game, #log-open, a')) $('menu-open').setAttribute('aria-expanded', 'false');
  });
  $('menu-open').addEventListener('click', () => {
    const open = $('menu-open').getAttribute('aria-expanded') !== 'true';
    $('menu-open').setAttribute('aria-expanded', String(open));
  });
  // After the captain's log, the game has the keys again.
  $('log').addEventListener('close', focusGame);
  $('continue').addEventListener('click', () => {
    const list = $('games');
    const open = list.hidden;
    list.hidden = !open;
    $('continue').setAttribute('aria-expanded', String(open));
    if (open) showGames();
  });
  $('new-game').addEventListener('click', () => switchTo('new'));
  // Faster and Stop work as the space bar and q do at a terminal's replay.
  // Like the game's own keys, they leave the focus where it is.
  for (const [id, key] of [['replay-faster', ' '], ['replay-stop', 'q']]) {
    $(id).addEventListener('pointerdown', (e) => e.preventDefault());
    $(id).addEventListener('click', () => press(key));
  }
  $('replay-continue').addEventListener('click', () => location.assign(location.pathname));
  $('replay-new-game').addEventListener('click', () => switchTo('new'));
  // A link to a shared game followed from this page changes only its
  // address: the page loads anew to play it (the game here is kept at its
  // last command prompt).
  window.addEventListener('hashchange', () => { if (replayCode() !== null) location.reload(); });
  typing.addEventListener('focus', hints);
  typing.addEventListener('blur', hints);
  focusGame();
  hints();
  // Other tabs store games, and log them, too.
  window.addEventListener('storage', (e) => {
    countGames();
    if (e.key === LOG_KEY || e.key === null) logPanel.refresh();
  });
  // An error in the game's own scripts stops it; one in a browser extension does not.
  window.addEventListener('error', (e) => {
    if (!e.filename || new URL(e.filename, location.href).origin === location.origin) fail(stopped);
  });
  start();
}
