// What the browser tests need around the page: a static file server for
// web/dist on the loopback address, the system's Chromium driven by
// playwright-core (nothing is downloaded), pages in contexts of their own,
// the native replay of a seeded game or of a shared game's code, the native
// program at a terminal of its own and its captain's log, and a reading of
// the page's grid in the same form the replay prints.
import { spawnSync, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { readFileSync, statSync, existsSync, mkdtempSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import { createHash } from 'node:crypto';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const dist = path.join(root, 'web', 'dist');
const replayTool = process.env.DARKZONE_REPLAY || path.join(root, 'build', 'darkzone_replay');
const nativeProgram = process.env.DARKZONE_PROGRAM || path.join(root, 'build', 'darkzone');
const documentDir = path.join(root, 'data');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves the files of web/dist and nothing outside it, as a server set up
// as the README says does: the gzip or brotli copy of a file when the
// browser takes it, a validator so that a file asked again unchanged costs
// no download. `overrides` maps a file name to what is served instead of
// it (null: the file is missing); `log` lists what was sent.
export async function startServer() {
  const overrides = new Map();
  const log = [];
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).slice(1) || 'index.html';
    const file = path.join(dist, name);
    if (!file.startsWith(dist + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding' };
    let body;
    if (overrides.has(name)) {
      body = overrides.get(name);
    } else {
      const accepted = req.headers['accept-encoding'] || '';
      for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!accepted.includes(encoding)) continue;
        body = await readFile(file + suffix).catch(() => undefined);
        if (body !== undefined) {
          headers['Content-Encoding'] = encoding;
          break;
        }
      }
      if (body === undefined) body = await readFile(file).catch(() => null);
    }
    if (body === null) {
      log.push({ name, status: 404, bytes: 0 });
      res.writeHead(404).end();
      return;
    }
    headers.ETag = '"' + createHash('sha1').update(body).digest('hex') + '"';
    if (req.headers['if-none-match'] === headers.ETag) {
      log.push({ name, status: 304, bytes: 0 });
      res.writeHead(304, { ETag: headers.ETag }).end();
      return;
    }
    log.push({ name, status: 200, bytes: Buffer.byteLength(body), encoding: headers['Content-Encoding'] });
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    server.closeAllConnections();
    server.close();
  };
  return { server, url: `http://127.0.0.1:${server.address().port}/`, overrides, log, close };
}

export async function launchBrowser() {
  const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  // Chromium refuses to start its sandbox as root (CI runs as root).
  // Nothing but the test's own server is reached.
  const args = ['--disable-gpu', '--disable-dev-shm-usage', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, args, headless: true });
}

// The screen a native game shows after the given keys, seen as the page shows
// it. `source` is a seed, or "--clock=HH:MM:SS" for a game seeded by its clock.
export function replay(source, keys) {
  const run = spawnSync(replayTool, [String(source), documentDir], {
    input: keys.map((k) => k + '\n').join(''),
    encoding: 'utf8',
    timeout: 30000,
  });
  if (run.status !== 0) throw new Error(`darkzone_replay failed (${run.status}): ${run.stderr || run.error}`);
  return JSON.parse(run.stdout);
}

// A shared game's code played back natively as --replay CODE plays it at a
// terminal: each wait between its steps ({ms, screen}, the screen as the page
// shows it), the last screen, and whether it stopped or ended as the game did.
export function replayCode(code) {
  const run = spawnSync(replayTool, [`--code=${code}`, documentDir], { encoding: 'utf8', timeout: 60000, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`darkzone_replay failed (${run.status}): ${run.stderr || run.error}`);
  const replayed = JSON.parse(run.stdout);
  for (const wait of replayed.waits) wait.screen = expectedGrid(wait.screen);
  replayed.last = expectedGrid(replayed.last);
  return replayed;
}

// A state folder of the test's own for the native program, removed after `use`.
export function withStateFolder(use) {
  const state = mkdtempSync(path.join(os.tmpdir(), 'darkzone-web-'));
  try {
    mkdirSync(path.join(state, 'darkzone'), { mode: 0o700 });
    return use(state);
  } finally {
    rmSync(state, { recursive: true, force: true });
  }
}

// The native program run with `args` and the state folder `state`, through
// pipes: {status, stdout, stderr}.
export function runNative(args, state) {
  const run = spawnSync(nativeProgram, args, { env: { ...process.env, XDG_STATE_HOME: state }, encoding: 'utf8', timeout: 60000 });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

// Runs in Python: the program in a pseudo-terminal of its own (a terminal
// without cursor addressing, so it writes the plain transcript); once its
// title has asked for the space bar, the keys are typed, then its output is
// read to its end. Prints the exit status.
const AT_TERMINAL = `
import os, pty, select, sys
keys = sys.stdin.buffer.read()
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
out, typed = b'', False
while True:
    ready, _, _ = select.select([fd], [], [], 30)
    if not ready:
        os.kill(pid, 9)
        break
    try:
        data = os.read(fd, 65536)
    except OSError:
        break
    if not data:
        break
    out += data
    if not typed and b'space bar' in out:
        os.write(fd, keys)
        typed = True
_, status = os.waitpid(pid, 0)
print(os.waitstatus_to_exitcode(status) if typed else 'no title')
`;

// A game of seed `seed` played natively at a terminal, as a player there
// plays it, with the state folder `state`: the keys, one page key name each,
// are typed once the title shows. The game is logged there as any game at a
// terminal.
export function playAtTerminal(seed, keys, state) {
  const bytes = keys.map((k) => ({ Enter: '\n', Backspace: '\x7f', F7: '\x1b[18~' }[k] ?? k)).join('');
  const run = spawnSync('python3', ['-c', AT_TERMINAL, nativeProgram], {
    input: bytes,
    env: { ...process.env, XDG_STATE_HOME: state, TERM: 'dumb', DARKZONE_SEED: String(seed) },
    encoding: 'utf8',
    timeout: 60000,
  });
  if (run.stdout.trim() !== '0') throw new Error(`the game at a terminal failed (${run.stdout.trim()}): ${run.stderr || run.error}`);
}

// What `darkzone --resume list` prints for the given saves (the bytes a page
// stored), as the terminal game would list them from its state folder.
export function resumeList(saves) {
  return withStateFolder((state) => {
    saves.forEach((bytes, k) => writeFileSync(path.join(state, 'darkzone', `${String(k).padStart(16, '0')}.save`), bytes));
    const run = runNative(['--resume', 'list'], state);
    if (run.status !== 0) throw new Error(`darkzone --resume list failed (${run.status}): ${run.stderr}`);
    return run.stdout;
  });
}

// The page's grid read back from the document: text (trailing blanks trimmed),
// foreground, background and blink of every cell, and the cursor. It runs in
// the page, on its own (a script the page is given may call it too).
export function gridInPage() {
  const out = { text: [], fg: [], bg: [], blink: [], cursor: null };
  for (const row of document.querySelectorAll('#screen .row')) {
    let text = '', fg = '', bg = '', blink = '';
    for (const run of row.children) {
      const n = [...run.textContent].length;
      text += run.textContent;
      fg += Number(/\bf(\d+)\b/.exec(run.className)[1]).toString(16).repeat(n);
      bg += /\bb(\d)\b/.exec(run.className)[1].repeat(n);
      blink += (run.classList.contains('blink') ? '1' : '0').repeat(n);
    }
    out.text.push(text.replace(/ +$/, ''));
    out.fg.push(fg);
    out.bg.push(bg);
    out.blink.push(blink);
  }
  const cursor = document.querySelector('#screen .cursor');
  if (!cursor.hidden) out.cursor = [Number(cursor.dataset.row), Number(cursor.dataset.col), true];
  return out;
}

export function readGrid(page) {
  return page.evaluate(gridInPage);
}

// Waits until the game has read every key pressed so far and waits for the
// next one, or has ended.
export async function settle(page, keysPressed) {
  await page.waitForFunction(
    (n) => {
      const g = window.darkzone;
      return g.state === 'ended' || g.state === 'failed' || (g.state === 'waiting' && g.keysRead === n && g.queued() === 0);
    },
    keysPressed,
    { timeout: 15000 },
  );
}

// Types a character as a keyboard that has a key for it does (é on a French
// keyboard): a keydown whose key is the character.
export async function keyDown(page, character) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  await cdp.detach();
}

// Composes a character as an input method does: the base letter first,
// then the composed character in its place.
export async function compose(page, base, character) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: base, selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: character });
  await cdp.detach();
}

// Presses one key by the name the page receives in KeyboardEvent.key.
export async function press(page, name) {
  if ([...name].length === 1) await page.keyboard.type(name);
  else await page.keyboard.press(name);
}

// The browser and a server for web/dist that a file's tests share: started
// before the first test and stopped after the last.
export function sharedBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// A new page in a browser context of its own (its own storage, service
// workers and viewport), which records any script or console error.
// Resources the test itself has taken away are not errors.
export async function openPage(browser, address, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) problems.push(`console error: ${m.text()}`);
  });
  if (address !== null) await page.goto(address);
  return { page, context, problems };
}

// The grid the page should show for a native screen.
export function expectedGrid(native) {
  const [row, col, visible] = native.cursor;
  return { text: native.text, fg: native.fg, bg: native.bg, blink: native.blink, cursor: visible ? [row, col, true] : null };
}

// The browser context of a phone held upright: 390 x 844 CSS pixels of
// three device pixels each, and touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The key names that type `text`.
export const typed = (text) => [...text];

// The files a player downloads: those the service worker keeps (the page is
// kept as ./), and the service worker itself.
export function keptFiles() {
  const list = readFileSync(path.join(dist, 'sw.js'), 'utf8').match(/const FILES = \[([^\]]*)\]/)[1];
  return [...list.matchAll(/'([^']+)'/g)].map(([, name]) => (name === './' ? 'index.html' : name)).concat('sw.js');
}

// The size of a file as a server with the compressed copies sends it to a
// browser that takes brotli.
export function sentSize(name) {
  const file = path.join(dist, name);
  return statSync(existsSync(`${file}.br`) ? `${file}.br` : file).size;
}
