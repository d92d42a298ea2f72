// The captain's log in the browser: its text (the terminal game's lines,
// which the game itself writes, checks and trims) kept in local storage
// beside the unfinished games.
export const LOG_KEY = 'darkzone.log';

export function readLog() {
  try {
    return localStorage.getItem(LOG_KEY) ?? '';
  } catch {
    return '';  // storage switched off: nothing was kept
  }
}

// Stores the log's text; false when the browser refuses (storage full or
// switched off).
export function writeLog(text) {
  try {
    localStorage.setItem(LOG_KEY, text);
    return true;
  } catch {
    return false;
  }
}
