// The "Сгенерированная неделя" section of the group and teacher cards: the week
// last shown on the schedule page (the same seed and mode), one group's or one
// teacher's part of it in the compact grid (of two weeks both, odd and even, each
// labelled), and their lessons left unplaced.
import { el } from './dom.js';
import { savedGenerated, lessonsWhere, stampText, weekQuery, PARITIES, PARITY_RU, weekOf, CUT_TEXT } from './week.js';
import { compactGrid } from './weekgrid.js';
import { unplacedTable } from './report.js';

// who: { group } or { teacher } (the name the timetable uses).
export function generatedSection(who, note) {
  const section = el('section', { class: 'card', id: 'generated-week' }, el('h2', {}, 'Сгенерированная неделя'), el('p', { class: 'hint' }, note));
  const g = savedGenerated();
  if (!g) {
    section.append(el('p', { class: 'muted', 'data-empty': 'week' }, 'Неделя ещё не составлена: ',
      el('a', { href: '/schedule/' }, 'составить на странице «Расписание»'), '.'));
    return { section, generated: null, lessons: [] };
  }
  const keep = who.group ? (s) => s.Group === who.group : (s, h) => h.teacher === who.teacher;
  // One part per week: a single week, or the odd and the even one.
  const parts = (g.weeks ? PARITIES : ['']).map((parity) => ({ parity, lessons: lessonsWhere(weekOf(g, parity || 'odd'), keep) }));
  const lessons = parts.flatMap((p) => p.lessons);
  const reasons = (g.report && Array.isArray(g.report.Reasons) ? g.report.Reasons : []).filter((r) => (who.group
    ? r.Group === who.group
    // A unit is the teacher's when they teach that subject to that group this week,
    // or when the reason names them as the one who is busy.
    : lessons.some((l) => l.group === r.Group && l.subject === r.Subject) || String(r.Reason || '').includes(`«${who.teacher}»`)));
  section.append(...[
    el('p', { class: 'stamp', id: 'generated-stamp' }, stampText(g), ' · ',
      el('a', { href: `/schedule/?${weekQuery(g)}${who.group ? `&group=${encodeURIComponent(who.group)}` : `&teacher=${encodeURIComponent(who.teacher)}`}` }, 'открыть на странице «Расписание»')),
    g.cut ? el('p', { class: 'message warn cut-notice', id: 'cut-notice' }, CUT_TEXT) : null,
    parts.map(({ parity, lessons: mine }) => el('div', { class: 'generated-part', 'data-parity': parity || null },
      parity ? el('h3', { class: 'parity-title' }, PARITY_RU[parity][0].toUpperCase() + PARITY_RU[parity].slice(1)) : null,
      el('p', { class: 'lesson-count' }, `Пар в неделе: ${mine.length}.`),
      compactGrid(mine, { show: { group: !who.group, teacher: !who.teacher, cabinet: true }, name: 'generated-week' }))),
    el('h3', {}, 'Не размещено в этой неделе'),
    unplacedTable(reasons, { withGroup: !who.group, emptyText: who.group ? 'Все занятия группы размещены.' : 'Неразмещённых занятий преподавателя нет.' }),
  ].flat().filter(Boolean));
  return { section, generated: g, lessons, parts };
}
