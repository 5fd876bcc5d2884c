// A kept version as the schedule page shows it, as data: the record read into the
// page's week, a lesson's address, the edits the page sends, the comparison of two
// versions as marks on cells, and the service's conflicts and slots in Russian.
// No DOM here.
import { normalizeWeek, PARITY_RU } from './week.js';
import { DAY_SHORT } from './days.js';

export const HALF_RU = { A: '1 подгр.', B: '2 подгр.', ALL: 'вся группа' };

export const CONFLICT_RU = {
  teacher: 'Преподаватель занят',
  cabinet: 'Кабинет занят',
  group: 'Группа занята',
  computer: 'Нужен компьютерный класс',
  'daily-limit': 'Больше трёх пар в день',
  availability: 'Преподаватель недоступен',
  slots: 'Пара вне допустимых',
};

// A version record (GET /api/schedule/versions/ID) as the page's shown week:
// "Weeks" of two is the odd and the even week, of one a single week.
export function versionShown(record) {
  const r = record && typeof record === 'object' ? record : {};
  const weeks = Array.isArray(r.Weeks) ? r.Weeks : [];
  const two = weeks.length === 2 ? weeks.map(normalizeWeek) : null;
  const created = new Date(r.Created);
  return {
    at: Number.isNaN(created.getTime()) ? new Date() : created,
    seed: String(r.Seed ?? ''),
    mode: r.Mode === 'described' ? 'described' : 'complete',
    source: r.Source === 'files' ? 'files' : 'db',
    week: two ? two[0] : normalizeWeek(weeks[0]),
    weeks: two,
    weeksAsked: '',
    cut: r.Cut === true,
    report: r.Report && typeof r.Report === 'object' ? r.Report : null,
    version: {
      ID: r.ID, Parent: r.Parent || 0, Created: r.Created || '', Author: r.Author || '', Note: r.Note || '',
      Published: r.Published === true, Stale: r.Stale === true,
    },
    pins: Array.isArray(r.Pins) ? r.Pins : [],
  };
}

// One key per lesson place: week (odd|even), day, pair, group, half (A|B|ALL).
export const keyOf = (a) => `${a.Week}/${a.Day}/${a.Pair}/${a.Group}/${a.Half || 'ALL'}`;

// The address the service takes: { Group, Half, Week, Day, Pair }.
export function addressOf({ group, half, parity, day, pair }) {
  return { Group: group, Half: half || 'ALL', Week: parity === 'even' ? 'even' : 'odd', Day: Number(day), Pair: Number(pair) };
}

// The edits of the lesson panel, each for one address.
export const moveEdit = (at, to) => ({ Op: 'move', ...at, To: { Week: to.Week, Day: Number(to.Day), Pair: Number(to.Pair) } });
export const clearEdit = (at) => ({ Op: 'clear', ...at });
export const pinEdit = (at, pinned) => ({ Op: pinned ? 'unpin' : 'pin', ...at });

// "нечётная неделя, Пн, 3 пара"; the week left out where the timetable has one week.
export function slotText(s, twoWeeks = true) {
  const day = DAY_SHORT[Number(s.Day)] || `день ${s.Day}`;
  return `${twoWeeks && PARITY_RU[s.Week] ? `${PARITY_RU[s.Week]}, ` : ''}${day}, ${s.Pair} пара`;
}

// "ИС-21 (1 подгр.) · Математика · Иванова М.П. · каб. 101"
export function lessonText(l) {
  return [l.Group + (l.Half && l.Half !== 'ALL' ? ` (${HALF_RU[l.Half] || l.Half})` : ''),
    l.Subject, l.Teacher, l.Cabinet ? `каб. ${l.Cabinet}` : ''].filter(Boolean).join(' · ');
}

// A comparison ({ Moved:[{From,To}], Added, Removed }) as marks on the cells of the
// newer version: `now` holds the places of lessons that arrived (moved here,
// added), `was` the places left (moved away, removed), each with its text.
export function diffMarks(diff) {
  const now = new Map();
  const was = new Map();
  const list = (x) => (Array.isArray(x) ? x.filter((l) => l && typeof l === 'object') : []);
  for (const m of list(diff && diff.Moved)) {
    if (!m.From || !m.To) continue;
    now.set(keyOf(m.To), { kind: 'moved', text: `перенесено: было ${slotText(m.From)}` });
    was.set(keyOf(m.From), { kind: 'moved', text: `${m.From.Subject || 'занятие'} перенесено: ${slotText(m.To)}` });
  }
  for (const l of list(diff && diff.Added)) now.set(keyOf(l), { kind: 'added', text: 'добавлено' });
  for (const l of list(diff && diff.Removed)) was.set(keyOf(l), { kind: 'removed', text: `${l.Subject || 'занятие'} убрано` });
  return { now, was };
}

// The rows of the comparison table: what changed, for whom, from where to where.
export function diffRows(diff) {
  const list = (x) => (Array.isArray(x) ? x.filter((l) => l && typeof l === 'object') : []);
  return [
    ...list(diff && diff.Moved).filter((m) => m.From && m.To).map((m) => ({ kind: 'moved', lesson: m.From, from: m.From, to: m.To })),
    ...list(diff && diff.Added).map((l) => ({ kind: 'added', lesson: l, from: null, to: l })),
    ...list(diff && diff.Removed).map((l) => ({ kind: 'removed', lesson: l, from: l, to: null })),
  ];
}

export const DIFF_RU = { moved: 'перенесено', added: 'добавлено', removed: 'убрано' };

// "2026-09-07" a Monday? (the term starts on one)
export function isMonday(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text || ''));
  if (!m) return false;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  return d.getUTCFullYear() === Number(m[1]) && d.getUTCMonth() === Number(m[2]) - 1 && d.getUTCDay() === 1;
}

// Holidays typed as dates separated by spaces, commas or lines: the list and what could not be read.
export function holidaysOf(text) {
  const parts = String(text || '').split(/[\s,;]+/).filter(Boolean);
  const ok = (p) => /^\d{4}-\d{2}-\d{2}$/.test(p) && !Number.isNaN(Date.parse(`${p}T00:00:00Z`))
    && new Date(`${p}T00:00:00Z`).toISOString().startsWith(p);
  return { dates: [...new Set(parts.filter(ok))].sort(), bad: parts.filter((p) => !ok(p)) };
}

// A time the service wrote (UTC, "2026-09-01T08:30:00Z") in the browser's words.
export function whenText(text) {
  const d = new Date(text);
  return Number.isNaN(d.getTime()) ? String(text || '') : d.toLocaleString('ru-RU');
}

// "2026-09-07" as "07.09.2026".
export function dateText(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text || ''));
  return m ? `${m[3]}.${m[2]}.${m[1]}` : String(text || '');
}
