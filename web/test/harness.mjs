// What the browser test needs around the page: a static file server for
// web/dist on the loopback address, the system's Chromium driven by
// playwright-core (nothing is downloaded), the native replay of a seeded game,
// and a reading of the page's grid in the same form the replay prints.
import { spawnSync, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
const dist = path.join(root, 'web', 'dist');
const replayTool = process.env.DARKZONE_REPLAY || path.join(root, 'build', 'darkzone_replay');
const documentDir = path.join(root, 'data');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Serves the files of web/dist and nothing outside it.
export async function startServer() {
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(dist, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dist + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launchBrowser() {
  const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  // Chromium refuses to start its sandbox as root (CI runs as root).
  const args = ['--disable-gpu', '--disable-dev-shm-usage'];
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

// The page's grid read back from the document: text (trailing blanks trimmed),
// foreground, background and blink of every cell, and the cursor.
export function readGrid(page) {
  return page.evaluate(() => {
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
  });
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

// Presses one key by the name the page receives in KeyboardEvent.key.
export async function press(page, name) {
  if ([...name].length === 1) await page.keyboard.type(name);
  else await page.keyboard.press(name);
}
