// When the game cannot start the page says so in one sentence of what went
// wrong and what to do, in the game's own words and never the toolchain's:
// without JavaScript, without WebAssembly, opened from a file, or with one
// of its files missing or damaged.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { sharedBrowser, openPage, dist } from './harness.mjs';

const shared = sharedBrowser();

const TOOLCHAIN = /Abort|RuntimeError|ASSERTIONS|TypeError|SyntaxError|[Ff]ailed to fetch|streaming|undefined|emscripten|instantiate/;

const cases = [
  { what: 'without JavaScript', context: { javaScriptEnabled: false }, says: /needs JavaScript: turn it on/ },
  { what: 'without WebAssembly', init: () => { delete window.WebAssembly; }, says: /cannot run WebAssembly.*current browser/ },
  { what: 'opened from a file', address: `file://${path.join(dist, 'index.html')}`, says: /from a file.*serve this folder over HTTP/ },
  { what: 'darkzone.wasm missing', files: { 'darkzone.wasm': null }, says: /darkzone\.wasm is missing.*copy the whole web\/dist folder/ },
  { what: 'darkzone.wasm damaged', files: { 'darkzone.wasm': Buffer.from('\0asm\x01\0\0\0 not a module') }, says: /darkzone\.wasm is damaged/ },
  { what: 'darkzone.js missing', files: { 'darkzone.js': null }, says: /darkzone\.js is missing/ },
  { what: 'darkzone.js damaged', files: { 'darkzone.js': 'var createDarkZone = (function ( {' }, says: /darkzone\.js is damaged/ },
  { what: 'darkzone.css missing', files: { 'darkzone.css': null }, says: /darkzone\.css is missing/ },
  { what: 'the page\'s script missing', files: { 'page.js': null }, says: /file of the game.s page is missing or damaged/ },
  { what: 'the page\'s script damaged', files: { 'page.js': 'export function (' }, says: /file of the game.s page is missing or damaged/ },
];

test('each failure to start is told in one plain sentence', async () => {
  for (const c of cases) {
    for (const [name, body] of Object.entries(c.files || {})) shared.server.overrides.set(name, body);
    const { page, context } = await openPage(shared.browser, null, { serviceWorkers: 'block', ...c.context });
    if (c.init) await page.addInitScript(c.init);
    await page.goto(c.address || shared.server.url);
    const message = (await page.locator('.error').first().innerText({ timeout: 15000 })).trim();
    assert.match(message, c.says, c.what);
    assert.doesNotMatch(message, TOOLCHAIN, `${c.what}: ${message}`);
    assert.ok(/^[^\n]+\.$/.test(message) && !/[.!?] /.test(message), `${c.what}: not one sentence: ${message}`);
    assert.equal(await page.locator('.error').count(), 1, `${c.what}: one message`);
    await context.close();
    shared.server.overrides.clear();
  }
});
