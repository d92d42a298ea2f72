// The unfinished games this browser keeps, in the page's local storage: one
// record per game, replaced each time the game saves at a command prompt,
// holding the game's save (the same bytes as the terminal game's) and what
// the list of unfinished games shows of it. The latest ten are kept.
const PREFIX = 'darkzone.game.';
export const KEPT = 10;

function encode(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function decode(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

// A record as stored, or null when it is not one this page can read at all.
function parse(text) {
  try {
    const r = JSON.parse(text);
    if (typeof r !== 'object' || r === null || typeof r.save !== 'string') return null;
    if (!Number.isInteger(r.format) || !Number.isFinite(r.savedAt)) return null;
    return r;
  } catch {
    return null;
  }
}

export function newGameId() {
  const random = crypto.getRandomValues(new Uint32Array(2));
  return Date.now().toString(36) + '-' + random[0].toString(36) + random[1].toString(36);
}

// The stored games, newest save first: {id, format, savedAt, stardate,
// enemies}; `damaged` lists the ids of records that cannot be read.
export function listGames() {
  const games = [];
  const damaged = [];
  let storage;
  try {
    storage = window.localStorage;
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (!key.startsWith(PREFIX)) continue;
      const id = key.slice(PREFIX.length);
      const r = parse(storage.getItem(key));
      if (r === null) damaged.push(id);
      else games.push({ id, format: r.format, savedAt: r.savedAt, stardate: r.stardate, enemies: r.enemies });
    }
  } catch {
    return { games: [], damaged: [] };  // storage switched off: nothing was kept
  }
  games.sort((a, b) => b.savedAt - a.savedAt);
  return { games, damaged };
}

// The save bytes of a stored game, or null when there are none (or they
// cannot be decoded).
export function readSave(id) {
  try {
    const r = parse(localStorage.getItem(PREFIX + id));
    return r === null ? null : decode(r.save);
  } catch {
    return null;
  }
}

// Stores a game's save; returns false when the browser refuses (storage full
// or switched off).
export function writeSave(id, format, bytes, stardate, enemies) {
  const record = { format, savedAt: Date.now(), stardate, enemies, save: encode(bytes) };
  try {
    localStorage.setItem(PREFIX + id, JSON.stringify(record));
    return true;
  } catch {
    return false;
  }
}

export function dropGame(id) {
  try {
    localStorage.removeItem(PREFIX + id);
  } catch {
    // storage switched off: there is nothing to drop
  }
}

// When a game was last saved, as the list shows it.
export function describe(game) {
  const when = new Date(game.savedAt);
  const today = new Date().toDateString() === when.toDateString();
  const time = when.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
  const day = today ? 'today' : when.toLocaleDateString([], { day: 'numeric', month: 'short', year: 'numeric' });
  return `${day} ${time}, stardate ${game.stardate}, ${game.enemies} ZARGOTHS left`;
}
