// The functions of the browser's game that can be on the stack while it waits
// for the page (for a key, or for the saved game to continue): those that
// call one of the imports that wait, or call a function that can, directly
// or through a function pointer or virtual call. A call through a pointer is
// taken to reach every function of the table with its signature, the only
// ones WebAssembly lets it call. Only these functions need emscripten's
// ASYNCIFY instrumentation, which lets the game stop at a key read and go on
// from there; the rest of the code stays as it is, smaller and faster.
//
//   node key_wait_functions.mjs list PROBE.wasm PROBE.js LIST
//     writes the functions of PROBE (the game linked with its function names)
//     to LIST, one a line, for -sASYNCIFY_ONLY=@LIST
//   node key_wait_functions.mjs check GAME.wasm GAME.js
//     fails, and removes GAME, unless every such function of GAME (linked
//     with its function names) is instrumented; then drops the names
import { readFileSync, writeFileSync, rmSync } from 'node:fs';

// emscripten's own imports that wait; EM_ASYNC_JS functions wait too.
const WAITING_IMPORTS = new Set(['emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data',
  'emscripten_idb_load', 'emscripten_idb_store', 'emscripten_idb_delete', 'emscripten_idb_exists',
  'emscripten_idb_load_blob', 'emscripten_idb_store_blob', 'SDL_Delay', 'emscripten_scan_registers',
  'emscripten_lazy_load_code', 'emscripten_fiber_swap', '__wasi_fd_sync', '_emval_await', '_dlopen_js']);

function fail(message) {
  console.error(`key_wait_functions: ${message}`);
  process.exit(1);
}

// Reads what the analysis needs of a module: each function's signature, name,
// direct calls, the signatures it calls through pointers and the globals it
// reads and sets; the functions a pointer can reach (the table's, which
// nothing changes at run time, and any handed out by ref.func); and where
// the name section lies.
function readModule(bytes) {
  let p = 0;
  const u = () => {
    let r = 0, scale = 1, b;
    do { b = bytes[p++]; r += (b & 0x7f) * scale; scale *= 128; } while (b & 0x80);
    return r;
  };
  const skipSigned = () => { while (bytes[p++] & 0x80); };
  const text = () => { const n = u(); const t = new TextDecoder().decode(bytes.subarray(p, p + n)); p += n; return t; };
  const newFunc = (type, imported, importName) => ({ type, imported, importName, name: null, calls: new Set(), through: new Set(), gets: new Set(), sets: new Set() });
  if (bytes.length < 8 || bytes.readUInt32LE(0) !== 0x6d736100 || bytes.readUInt32LE(4) !== 1) fail('not a WebAssembly module');

  const types = [];
  const funcs = [];
  const reachable = new Set();
  let nameSection = null;
  p = 8;
  while (p < bytes.length) {
    const sectionStart = p;
    const id = bytes[p++];
    const size = u();
    const end = p + size;
    if (id === 1) {
      for (let n = u(); n > 0; n--) {
        if (bytes[p++] !== 0x60) fail('a type that is not a function type');
        const valueTypes = () => { const n = u(); const t = [...bytes.subarray(p, p + n)]; p += n; return t.join(' '); };
        const params = valueTypes();
        types.push(`${params} -> ${valueTypes()}`);
      }
    } else if (id === 2) {
      for (let n = u(); n > 0; n--) {
        text();
        const field = text();
        const kind = bytes[p++];
        const limits = () => { const flags = u(); u(); if (flags & 1) u(); };
        if (kind === 0) funcs.push(newFunc(types[u()], true, field));
        else if (kind === 1) { p++; limits(); }
        else if (kind === 2) limits();
        else if (kind === 3) p += 2;
        else fail(`an import of kind ${kind}`);
      }
    } else if (id === 3) {
      for (let n = u(); n > 0; n--) funcs.push(newFunc(types[u()], false, null));
    } else if (id === 9) {
      for (let n = u(); n > 0; n--) {
        const flags = u();
        if (flags !== 0 && flags !== 2) fail(`an element segment of kind ${flags}`);
        if (flags === 2) u();
        if (bytes[p++] !== 0x41) fail('an element segment not at a constant offset');
        skipSigned();
        if (bytes[p++] !== 0x0b) fail('an element segment not at a constant offset');
        if (flags === 2 && bytes[p++] !== 0) fail('an element segment of other than functions');
        for (let k = u(); k > 0; k--) reachable.add(u());
      }
    } else if (id === 10) {
      const defined = funcs.filter((f) => !f.imported);
      if (u() !== defined.length) fail('as many bodies as functions expected');
      for (const f of defined) {
        const bodyEnd = u() + p;
        for (let groups = u(); groups > 0; groups--) { u(); p++; }
        readCode(f, bodyEnd);
        if (p !== bodyEnd) fail(`a function body read past its end (${f.name ?? 'unnamed'})`);
      }
    } else if (id === 0) {
      if (text() === 'name') {
        nameSection = { start: sectionStart, end };
        while (p < end) {
          const sub = bytes[p++];
          const subEnd = u() + p;
          if (sub === 1) for (let k = u(); k > 0; k--) { const index = u(); funcs[index].name = text(); }
          p = subEnd;
        }
      }
    }
    p = end;
  }
  return { funcs, reachable, nameSection };

  // One function's instructions: its calls, and the globals it uses.
  function readCode(f, bodyEnd) {
    let depth = 1;
    while (p < bodyEnd) {
      const op = bytes[p++];
      if (op === 0x02 || op === 0x03 || op === 0x04) {  // block, loop, if
        depth++;
        const t = bytes[p];
        if (t === 0x40 || (t >= 0x6f && t <= 0x7f)) p++; else skipSigned();
      } else if (op === 0x0b) {
        if (--depth === 0) return;
      } else if (op === 0x0c || op === 0x0d) u();
      else if (op === 0x0e) { for (let n = u() + 1; n > 0; n--) u(); }
      else if (op === 0x10 || op === 0x12) f.calls.add(u());
      else if (op === 0x11 || op === 0x13) { f.through.add(types[u()]); u(); }
      else if (op === 0x1c) { for (let n = u(); n > 0; n--) p++; }
      else if (op >= 0x20 && op <= 0x22) u();
      else if (op === 0x23) f.gets.add(u());
      else if (op === 0x24) f.sets.add(u());
      else if (op === 0x25 || op === 0x26) { if (op === 0x26) fail('the table is changed at run time'); u(); }
      else if (op >= 0x28 && op <= 0x3e) { u(); u(); }
      else if (op === 0x3f || op === 0x40) p++;
      else if (op === 0x41 || op === 0x42) skipSigned();
      else if (op === 0x43) p += 4;
      else if (op === 0x44) p += 8;
      else if (op === 0xd0) p++;
      else if (op === 0xd2) reachable.add(u());
      else if (op === 0xfc) {
        const sub = u();
        if (sub <= 7) continue;
        if (sub === 8) { u(); p++; } else if (sub === 9) u();
        else if (sub === 10) p += 2;
        else if (sub === 11) p++;
        else fail(`the table is changed at run time (0xfc ${sub})`);
      } else if (op === 0x00 || op === 0x01 || op === 0x05 || op === 0x0f || op === 0x1a || op === 0x1b ||
                 op === 0xd1 || (op >= 0x45 && op <= 0xc4)) {
        // no immediates
      } else fail(`an instruction the analysis does not know (0x${op.toString(16)})`);
    }
  }
}

// The functions that can be on the stack during a wait: the waiting imports,
// then every function that calls one of them, directly or through a pointer
// of its signature, until none is added.
function waitingFunctions(module, js) {
  const asyncJs = new Set([...js.matchAll(/function __asyncjs__([A-Za-z0-9_$]+)\(/g)].map((m) => m[1]));
  const { funcs, reachable } = module;
  const waits = new Set();
  funcs.forEach((f, i) => {
    if (!f.imported) return;
    if (f.name === null) fail('the module has no function names (link it with --profiling-funcs)');
    const bare = f.name.replace(/^_+/, '');
    if (asyncJs.has(f.name) || WAITING_IMPORTS.has(f.name) || WAITING_IMPORTS.has(bare) || f.importName.startsWith('__asyncjs__')) waits.add(i);
  });
  if (waits.size === 0) fail('no import that waits was found');
  for (let added = true; added;) {
    added = false;
    const signatures = new Set([...reachable].filter((i) => waits.has(i)).map((i) => funcs[i].type));
    funcs.forEach((f, i) => {
      if (waits.has(i) || f.imported) return;
      if ([...f.calls].some((c) => waits.has(c)) || [...f.through].some((t) => signatures.has(t))) {
        waits.add(i);
        added = true;
      }
    });
  }
  return [...waits].filter((i) => !funcs[i].imported);
}

// A name as -sASYNCIFY_ONLY takes it: emscripten reads '.', '#' and '?' as
// ' ', '&' and ',', and Binaryen splits the list at commas outside brackets,
// so those characters (and, in a name whose brackets do not pair up, every
// bracket and comma) become '*', which matches any text.
function pattern(name) {
  let out = name.replace(/[.#?]/g, '*');
  const pairs = ['()', '<>', '[]', '{}'];
  const balanced = pairs.every(([open, close]) => {
    let d = 0;
    for (const c of out) { if (c === open) d++; else if (c === close && --d < 0) return false; }
    return d === 0;
  });
  if (!balanced) out = out.replace(/[()<>[\]{},]/g, '*');
  return out;
}

const [command, wasmPath, jsPath, listPath] = process.argv.slice(2);
if (!['list', 'check'].includes(command) || !wasmPath || !jsPath || (command === 'list' && !listPath)) {
  fail('usage: key_wait_functions.mjs list PROBE.wasm PROBE.js LIST | check GAME.wasm GAME.js');
}
const bytes = readFileSync(wasmPath);
const module = readModule(bytes);
const waiting = waitingFunctions(module, readFileSync(jsPath, 'utf8'));
if (command === 'list') {
  writeFileSync(listPath, waiting.map((i) => pattern(module.funcs[i].name)).sort().join('\n') + '\n');
} else {
  // Instrumented code reads Binaryen's state of the wait (unwinding,
  // rewinding or running), the global that asyncify_stop_unwind sets.
  const stop = module.funcs.find((f) => f.name === 'asyncify_stop_unwind');
  if (!stop || stop.sets.size === 0) fail(`${wasmPath} has no asyncify_stop_unwind`);
  const missing = waiting.filter((i) => ![...stop.sets].some((g) => module.funcs[i].gets.has(g)));
  if (missing.length > 0) {
    rmSync(wasmPath, { force: true });
    rmSync(jsPath, { force: true });
    fail(`these functions can wait for the page but were not instrumented:\n  ${missing.map((i) => module.funcs[i].name).join('\n  ')}`);
  }
  const { start, end } = module.nameSection;
  writeFileSync(wasmPath, Buffer.concat([bytes.subarray(0, start), bytes.subarray(end)]));
}
