// The panel a clicked lesson of an opened version shows in its own cell: move it
// to another pair, clear it, pin or unpin it; and when the service refuses the
// change, its explanation right there — each conflict in words, the nearest pair
// where the lesson fits (one click moves it there), or storing it anyway.
import { el } from './dom.js';
import { PARITIES, PARITY_RU } from './week.js';
import { DAY_RU } from './days.js';
import { CONFLICT_RU, HALF_RU, slotText, moveEdit, clearEdit, pinEdit } from './versionlessons.js';

const DAYS = [1, 2, 3, 4, 5, 6];
const PAIRS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11];

// at: the lesson's address; lesson: { subject, teacher, cabinet }; pinned;
// twoWeeks: the version has an odd and an even week; outcome: the last refusal
// { conflicts, edit } or { error }; send(edit, force); close().
export function lessonPanel({ at, lesson, pinned, twoWeeks, outcome, busy, send, close }) {
  const option = (value, text, chosen) => el('option', { value: String(value), selected: String(value) === String(chosen) }, text);
  const week = el('select', { class: 'move-week', 'aria-label': 'неделя', hidden: !twoWeeks },
    PARITIES.map((p) => option(p, PARITY_RU[p], at.Week)));
  const day = el('select', { class: 'move-day', 'aria-label': 'день' }, DAYS.map((d) => option(d, DAY_RU[d], at.Day)));
  const pair = el('select', { class: 'move-pair', 'aria-label': 'пара' }, PAIRS.map((p) => option(p, `${p} пара`, at.Pair)));
  const button = (cls, text, onClick, attrs = {}) => {
    const b = el('button', { type: 'button', class: `small ${cls}`, disabled: busy, ...attrs }, text);
    b.addEventListener('click', (e) => { e.stopPropagation(); onClick(); });
    return b;
  };
  const move = button('move', 'Перенести', () => send(moveEdit(at, { Week: week.value, Day: day.value, Pair: pair.value }), false));
  const panel = el('div', { class: 'lesson-panel', role: 'dialog', 'aria-label': 'Правка занятия' },
    el('div', { class: 'panel-head' },
      el('strong', {}, `${at.Group}${at.Half !== 'ALL' ? `, ${HALF_RU[at.Half]}` : ''}`), ' · ', slotText(at, twoWeeks),
      pinned ? el('span', { class: 'badge pinned-badge' }, 'закреплено') : null),
    el('div', { class: 'panel-lesson' }, [lesson.subject, lesson.teacher, lesson.cabinet ? `каб. ${lesson.cabinet}` : ''].filter(Boolean).join(' · ')),
    el('div', { class: 'panel-move', 'data-needs': 'write' }, 'Перенести на ', week, day, pair, move),
    el('div', { class: 'actions' },
      button('clear', 'Убрать занятие', () => send(clearEdit(at), false), { 'data-needs': 'write' }),
      button('pin', pinned ? 'Открепить' : 'Закрепить', () => send(pinEdit(at, pinned), false), { 'data-needs': 'write' }),
      button('close secondary', 'Закрыть', close)),
    outcomeView(outcome, twoWeeks, busy, send));
  // Clicks inside the panel stay in it (the cell under it opens the panel).
  panel.addEventListener('click', (e) => e.stopPropagation());
  return panel;
}

// The refusal at the cell: the service's conflicts, the free pair, "store anyway".
function outcomeView(outcome, twoWeeks, busy, send) {
  if (!outcome) return null;
  if (outcome.error) return el('p', { class: 'panel-error', role: 'alert' }, outcome.error);
  const conflicts = Array.isArray(outcome.conflicts) ? outcome.conflicts : [];
  const free = conflicts.map((c) => c && c.Free).find((f) => f && f.Day && f.Pair);
  const edit = outcome.edit;
  const actions = [];
  if (free && edit && edit.Op === 'move') {
    const b = el('button', { type: 'button', class: 'small use-free', disabled: busy }, `Перенести на ${slotText(free, twoWeeks)}`);
    b.addEventListener('click', (e) => { e.stopPropagation(); send({ ...edit, To: { Week: free.Week, Day: free.Day, Pair: free.Pair } }, false); });
    actions.push(b);
  }
  if (edit) {
    const b = el('button', { type: 'button', class: 'small secondary force', disabled: busy }, 'Сохранить всё равно');
    b.addEventListener('click', (e) => { e.stopPropagation(); send(edit, true); });
    actions.push(b);
  }
  return el('div', { class: 'conflicts', role: 'alert' },
    el('p', { class: 'conflicts-title' }, 'Так нельзя:'),
    el('ul', {}, conflicts.map((c) => el('li', { 'data-kind': c.Kind || null },
      el('span', { class: 'kind' }, `${CONFLICT_RU[c.Kind] || c.Kind || 'Нарушение'}: `), c.Text || '',
      c.Free && c.Free.Day ? el('span', { class: 'free' }, ` Ближайшая свободная пара: ${slotText(c.Free, twoWeeks)}.`) : null))),
    free ? null : el('p', { class: 'muted' }, 'Свободной пары, где занятие встало бы без нарушений, нет.'),
    el('div', { class: 'actions' }, actions));
}
