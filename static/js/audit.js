// The change log: the audit trail filtered by table, row, author and date, newest
// first, a page at a time, with the undo of a change.
import { request } from './api.js';
import { el, showError, showMessage } from './dom.js';

const form = document.querySelector('.audit-filters');
const list = document.querySelector('.audit-list');
const more = document.querySelector('.audit-more');
const PAGE = 50;
let next = 0;

// A form opened with ?table=teacher&id=5 (the history of one row) starts filtered.
const opened = new URLSearchParams(location.search);
for (const name of ['table', 'id', 'author']) {
  if (opened.get(name) && form.elements[name]) form.elements[name].value = opened.get(name);
}

function query(before) {
  const params = new URLSearchParams({ limit: String(PAGE) });
  for (const name of ['table', 'id', 'author']) {
    const value = form.elements[name].value.trim();
    if (value) params.set(name, value);
  }
  if (form.elements.since.value) params.set('since', `${form.elements.since.value}T00:00:00Z`);
  if (before) params.set('before', String(before));
  return `/api/audit?${params}`;
}

// The fields a change touched, "Поле: было → стало".
function changes(record) {
  if (!record.Before) return 'добавлена строка';
  return Object.keys(record.After)
    .filter((key) => JSON.stringify(record.Before[key]) !== JSON.stringify(record.After[key]))
    .map((key) => `${key}: ${JSON.stringify(record.Before[key])} → ${JSON.stringify(record.After[key])}`)
    .join('; ') || 'без изменений';
}

function row(record) {
  const undo = record.Before
    ? el('button', { type: 'button', onclick: () => undoChange(record) }, 'Отменить')
    : null;
  return el('tr', {},
    el('td', {}, String(record.ID)),
    el('td', {}, record.Time.replace('T', ' ').replace('Z', ' UTC')),
    el('td', {}, record.Author || '—'),
    el('td', {}, `${record.Table} №${record.Row}`),
    el('td', {}, record.Undoes ? `отмена записи ${record.Undoes}` : changes(record)),
    el('td', {}, undo));
}

async function undoChange(record) {
  try {
    await request(`/api/audit/${record.ID}/undo`, { method: 'POST' });
    showMessage(`Изменение ${record.ID} отменено`);
    load();
  } catch (e) {
    // 409: the service names the later change that stands in the way.
    if (e.status === 409) showMessage(`Отменить нельзя: строку изменили позже (${e.serviceText})`, 'error');
    else showError(e);
  }
}

async function load(before = 0) {
  try {
    const page = await request(query(before));
    if (!before) {
      list.replaceChildren(el('table', { class: 'data' },
        el('thead', {}, el('tr', {}, ['№', 'Когда', 'Кто', 'Строка', 'Что изменилось', ''].map((t) => el('th', {}, t)))),
        el('tbody')));
    }
    const body = list.querySelector('tbody');
    page.Records.forEach((record) => body.append(row(record)));
    next = page.Next;
    more.hidden = !next;
  } catch (e) {
    showError(e);
  }
}

form.addEventListener('submit', (e) => { e.preventDefault(); load(); });
more.addEventListener('click', () => load(next));
load().then(() => document.body.setAttribute('data-ready', 'true'));
