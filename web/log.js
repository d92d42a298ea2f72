// The captain's log in the browser: its text (the terminal game's lines,
// which the game itself writes, checks and trims) kept in local storage
// beside the unfinished games, and the panel that shows the listing the game
// prepares from it: the best ratings, then the latest games, as tables, each
// game with a replay offering Share.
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

function element(tag, attributes = {}, text = null) {
  const el = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) el.setAttribute(name, value);
  if (text !== null) el.textContent = text;
  return el;
}

// One table of the listing. The roles are spelled out so that the table
// stays a table to screen readers when a narrow screen lays its rows out as
// cards; each row is headed by its game's number, and ends in its Share
// button when the game has a replay.
function tableOf({ title, rows }, headings, shareable, share) {
  const table = element('table', { role: 'table' });
  table.appendChild(element('caption', {}, title));
  const head = element('thead', { role: 'rowgroup' });
  const headRow = element('tr', { role: 'row' });
  headings.forEach((heading, column) => {
    const th = element('th', { scope: 'col', role: 'columnheader' }, heading);
    if (column === 0) th.setAttribute('aria-label', 'Game number');
    headRow.appendChild(th);
  });
  const shareHeading = element('th', { scope: 'col', role: 'columnheader' });
  shareHeading.appendChild(element('span', { class: 'visually-hidden' }, 'Share'));
  headRow.appendChild(shareHeading);
  head.appendChild(headRow);
  const body = element('tbody', { role: 'rowgroup' });
  for (const cells of rows) {
    const tr = element('tr', { role: 'row' });
    cells.forEach((cell, column) => {
      const label = { 'data-label': headings[column] };
      tr.appendChild(column === 0
        ? element('th', { scope: 'row', role: 'rowheader', ...label }, cell)
        : element('td', { role: 'cell', ...label }, cell));
    });
    const shareCell = element('td', { role: 'cell', class: 'share-cell' });
    const number = Number(cells[0]);
    if (shareable.has(number)) {
      const button = element('button', { type: 'button', class: 'share', 'aria-label': `Share game ${number}` }, 'Share');
      button.addEventListener('click', () => share(number));
      shareCell.appendChild(button);
    }
    tr.appendChild(shareCell);
    body.appendChild(tr);
  }
  table.append(head, body);
  return table;
}

// The panel: a modal dialog, so that while it is open keys go to it and not
// to the game, and once closed it takes none. `list` asks the game for the
// listing, which comes back through show(); while the game cannot be asked
// (still loading, or stopped) it returns what to say instead. `share` is
// given the number of a game to share, and `shared` (an element above the
// listing) says what became of it.
export function createLogPanel({ dialog, content, opener, closer, shared, list, share }) {
  const paragraph = (text, className = '') => element('p', className ? { class: className } : {}, text);

  function refresh() {
    if (!dialog.open) return;
    const instead = list();
    if (instead !== null) content.replaceChildren(paragraph(instead));
  }

  opener.addEventListener('click', () => {
    shared.replaceChildren();
    dialog.showModal();
    refresh();
  });
  closer.addEventListener('click', () => dialog.close());
  // A click on the backdrop, outside the panel's box, closes it too.
  dialog.addEventListener('click', (e) => {
    const box = dialog.getBoundingClientRect();
    const outside = e.clientX < box.left || e.clientX > box.right || e.clientY < box.top || e.clientY > box.bottom;
    if (e.target === dialog && outside) dialog.close();
  });

  return {
    refresh,
    // What became of a game handed on.
    told(text) { shared.replaceChildren(paragraph(text)); },
    // The text to copy, shown selected.
    shown(text, caption) {
      const copy = element('textarea', { readonly: '', rows: String(text.split('\n').length), 'aria-label': caption, spellcheck: 'false' });
      copy.value = text;
      shared.replaceChildren(paragraph(caption), copy);
      copy.focus();
      copy.select();
    },
    show(listing) {
      const parts = [];
      if (listing.tables.length === 0) {
        parts.push(paragraph(listing.none));
      } else {
        parts.push(paragraph(listing.summary));
        const shareable = new Set(listing.shareable);
        for (const table of listing.tables) parts.push(tableOf(table, listing.headings, shareable, share));
        if (listing.footnote) parts.push(paragraph(listing.footnote, 'footnote'));
      }
      if (listing.skipped > 0) {
        const lines = listing.skipped === 1 ? '1 line of the log was' : `${listing.skipped} lines of the log were`;
        parts.push(paragraph(`${lines} skipped (damaged, or from another release).`, 'footnote'));
      }
      content.replaceChildren(...parts);
    },
  };
}
