// Shared games: the link that plays a game of the captain's log back in this
// same page (#replay= and its replay code), handed on with the game's result
// line (as darkzone --share prints them) through the system's share sheet
// where the browser has one, the clipboard otherwise; where neither is there
// (a page served over plain http) the link is shown selected, for the player
// to copy. And the code of the link a page was opened with.

// The replay code in the page's address (#replay=CODE), or null.
export function replayCode() {
  return new URLSearchParams(location.hash.slice(1)).get('replay');
}

export function replayLink(code) {
  return `${location.origin}${location.pathname}#replay=${code}`;
}

// Hands the link to game `number` and its result on. `told` says, in a
// sentence, what became of it; `shown` is given the text to copy when the
// page can only show it.
export async function shareGame(number, code, result, { told, shown }) {
  const url = replayLink(code);
  if (typeof navigator.share === 'function') {
    try {
      await navigator.share({ title: `DARK ZONE, game ${number}`, text: result, url });
      told(`Game ${number} was shared.`);
      return;
    } catch (e) {
      if (e.name === 'AbortError') return;  // the player closed the share sheet
    }
  }
  const text = `${url}\n${result}`;
  try {
    await navigator.clipboard.writeText(text);
    told(`The link to game ${number} and its result are copied: paste them into a chat.`);
  } catch {
    // No clipboard (a page served over plain http), or it was refused.
    shown(text, `Copy the link to game ${number} and its result:`);
  }
}
