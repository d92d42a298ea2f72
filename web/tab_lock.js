// One tab per game: a tab holds a lock named after the game it plays for as
// long as it plays it, so a game open in one tab of this browser is never
// continued in another. Web Locks where the browser has them (every secure
// page); elsewhere the tabs answer each other over a BroadcastChannel.
const NAME = 'darkzone.game.';
const ANSWER_MS = 150;  // how long a tab waits for the others to answer
const mine = new Map();  // game id -> releases its lock

function viaWebLocks() {
  return {
    // Takes the lock of `id`; false when another tab holds it (after waiting
    // up to `waitMs` for it to be let go, as a reloaded tab's lock is).
    async claim(id, waitMs = 0) {
      const abort = new AbortController();
      const timer = waitMs > 0 ? setTimeout(() => abort.abort(), waitMs) : null;
      const options = waitMs > 0 ? { signal: abort.signal } : { ifAvailable: true };
      return new Promise((resolve) => {
        navigator.locks.request(NAME + id, options, (lock) => {
          clearTimeout(timer);
          if (!lock) {
            resolve(false);
            return undefined;
          }
          resolve(true);
          return new Promise((release) => mine.set(id, release));
        }).catch(() => resolve(false));
      });
    },
    async heldElsewhere() {
      const { held } = await navigator.locks.query();
      return new Set(held.map((l) => l.name).filter((n) => n.startsWith(NAME)).map((n) => n.slice(NAME.length))
        .filter((id) => !mine.has(id)));
    },
  };
}

function viaBroadcast() {
  const channel = new BroadcastChannel('darkzone.tabs');
  let answers = [];
  channel.onmessage = ({ data }) => {
    if (data.who) channel.postMessage({ playing: [...mine.keys()] });
    else if (data.playing) answers.push(...data.playing);
  };
  async function playedElsewhere() {
    answers = [];
    channel.postMessage({ who: true });
    await new Promise((resolve) => setTimeout(resolve, ANSWER_MS));
    return new Set(answers);
  }
  return {
    async claim(id) {
      if ((await playedElsewhere()).has(id)) return false;
      mine.set(id, () => {});
      return true;
    },
    heldElsewhere: playedElsewhere,
  };
}

// A browser with neither has one tab to play in as far as the page can tell.
function alone() {
  return {
    async claim(id) {
      mine.set(id, () => {});
      return true;
    },
    heldElsewhere: async () => new Set(),
  };
}

const locks = navigator.locks ? viaWebLocks() : 'BroadcastChannel' in window ? viaBroadcast() : alone();

export const claim = (id, waitMs) => locks.claim(id, waitMs);
export const heldElsewhere = () => locks.heldElsewhere();
export function release(id) {
  mine.get(id)?.();
  mine.delete(id);
}
