// The quality report of a generated week, in Russian: lessons placed of those
// required, the units left out with the generator's reason and suggested move,
// windows and rule violations; after them every further section the report
// carries, shown by its shape. The schedule page and the cards show it.
import { el } from './dom.js';
import { DAY_RU } from './days.js';
import { extraSections } from './reportsections.js';

// The members drawn by name below, and Lines (every group × subject, which the
// grid and the unplaced table already say); the others go to extraSections.
const KNOWN = new Set(['Placed', 'Required', 'Unplaced', 'Placeable', 'Unplaceable', 'GroupsAffected', 'Reasons', 'Windows',
  'Violations', 'Lines', 'Bound']);

const VIOLATION_RU = {
  teacher_double_booking: 'Преподаватель в двух местах одновременно',
  cabinet_double_booking: 'Кабинет занят дважды',
  cabinet_not_of_teacher: 'Занятие не в кабинете преподавателя',
  computer_practical_outside_computer_room: 'Практика вне компьютерного класса',
  more_than_3_lessons_a_day: 'Больше трёх пар в день',
  outside_usable_slots: 'Пара вне допустимых',
};

const halfRu = (h) => (h === 'A' ? '1 подгр.' : h === 'B' ? '2 подгр.' : 'вся группа');
const num = (x) => (Number.isFinite(Number(x)) ? Number(x) : 0);

// The units left out, one row per group, subject and half.
export function unplacedTable(reasons, { withGroup = true, emptyText = 'Все занятия размещены.' } = {}) {
  if (!reasons.length) return el('p', { class: 'ok-text', 'data-empty': 'unplaced' }, emptyText);
  return el('div', { class: 'table-wrap' }, el('table', { class: 'data', 'data-table': 'unplaced' },
    el('thead', {}, el('tr', {}, withGroup ? el('th', {}, 'Группа') : null, el('th', {}, 'Дисциплина'),
      el('th', { class: 'num' }, 'Пар'), el('th', {}, 'Причина'))),
    el('tbody', {}, reasons.map((r) => el('tr', { 'data-group': r.Group, 'data-subject': r.Subject },
      withGroup ? el('td', { 'data-key': 'group' }, r.Group) : null,
      el('td', { 'data-key': 'subject' }, r.Subject, el('div', { class: 'muted' }, halfRu(r.Half))),
      el('td', { 'data-key': 'units', class: 'num' }, String(num(r.Units))),
      el('td', { 'data-key': 'reason' }, r.Reason || '—',
        r.Move ? el('div', { class: 'move' }, `Что сделать: ${r.Move}`) : null))))));
}

export function reportView(report) {
  const box = el('aside', { id: 'report', class: 'card report' }, el('h2', {}, 'Отчёт о неделе'));
  // Parts that a report lacks come as null and are left out.
  const add = (...parts) => box.append(...parts.filter((x) => x !== null && x !== undefined));
  if (!report) { add(el('p', { class: 'muted' }, 'Отчёта нет.')); return box; }
  const unplaced = num(report.Unplaced);
  const affected = Array.isArray(report.GroupsAffected) ? report.GroupsAffected : [];
  // Why some units fit no week at all (a teacher over the week, a teacher's availability short of their load).
  const bound = (Array.isArray(report.Bound) ? report.Bound : []).filter((b) => b && b.Text);
  add(
    el('p', { class: `summary ${unplaced ? 'bad' : 'good'}`, id: 'report-summary' },
      el('strong', {}, `Размещено ${num(report.Placed)} из ${num(report.Required)} пар`),
      unplaced ? `, не размещено ${unplaced}` : ' — все'),
    el('p', { class: 'hint', id: 'report-bound' },
      `Можно разместить при лучшем расписании: ${num(report.Placeable)}; нельзя ни при каком: ${num(report.Unplaceable)}.`,
      affected.length ? ` Затронуты группы: ${affected.join(', ')}.` : ''),
    bound.length ? el('ul', { class: 'compact-list', id: 'report-bound-list' }, bound.map((b) => el('li', { 'data-kind': b.Kind || null }, b.Text))) : null,
    el('h3', {}, 'Не размещено'),
    unplacedTable(Array.isArray(report.Reasons) ? report.Reasons : []));

  const w = report.Windows || {};
  const groupWindows = (w.GroupList || []).filter((g) => num(g.Windows) > 0);
  const teacherWindows = (w.TeacherList || []).filter((t) => num(t.Windows) > 0);
  add(el('h3', {}, 'Окна'),
    el('p', { id: 'report-windows' }, `У групп: ${num(w.Groups)}, у преподавателей: ${num(w.Teachers)}.`,
      w.WorstTeacher && num(w.WorstTeacher.Windows) ? ` Больше всего — ${w.WorstTeacher.Name} (${num(w.WorstTeacher.Windows)}).` : ''),
    groupWindows.length || teacherWindows.length ? el('ul', { class: 'compact-list' },
      groupWindows.map((g) => el('li', {}, `${g.Group}${g.Half ? ` (${halfRu(g.Half)})` : ''}: ${num(g.Windows)}`)),
      teacherWindows.map((t) => el('li', {}, `${t.Teacher}: ${num(t.Windows)}`))) : null);

  const v = report.Violations || {};
  const counts = Object.entries(v.Counts || {}).filter(([, n]) => num(n) > 0);
  add(el('h3', {}, 'Нарушения правил'),
    el('p', { id: 'report-violations', class: num(v.Total) ? 'bad' : 'good' }, num(v.Total) ? `Всего: ${num(v.Total)}.` : 'Нарушений нет.'),
    counts.length ? el('ul', { class: 'compact-list' }, counts.map(([kind, n]) => el('li', { 'data-kind': kind }, `${VIOLATION_RU[kind] || kind}: ${num(n)}`))) : null,
    (v.List || []).length ? el('ul', { class: 'compact-list violations' }, v.List.map((x) => el('li', {},
      x.Text || `${VIOLATION_RU[x.Kind] || x.Kind}${DAY_RU[x.Day] ? `, ${DAY_RU[x.Day].toLowerCase()}` : ''}`))) : null);
  add(...extraSections(report, KNOWN));
  return box;
}
