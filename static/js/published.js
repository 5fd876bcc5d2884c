// The "Расписание" section of the group and teacher cards: the college's
// published timetable — which version, published when and by whom, from which
// term start — and one group's or one teacher's part of it in the compact grid
// (of two weeks both, odd and even, each labelled), with their lessons the
// version left unplaced.
import { el, showError } from './dom.js';
import { lessonsWhere, PARITIES, PARITY_RU, weekOf } from './week.js';
import { compactGrid } from './weekgrid.js';
import { unplacedTable } from './report.js';
import { getPublished, getVersion } from './versionsapi.js';
import { versionShown, whenText, dateText } from './versionlessons.js';

// who: { group } or { teacher } (the name the timetable uses). Resolves to
// { section, published (the page's week of the version, or null), lessons, parts }.
export async function publishedSection(who) {
  const section = el('section', { class: 'card', id: 'published-week' }, el('h2', {}, 'Расписание'));
  let record = null;
  try {
    record = await getPublished();
    // The published reply names the version; its weeks come with it or from the version.
    if (record && !Array.isArray(record.Weeks) && record.ID) {
      const version = await getVersion(record.ID);
      record = { ...version, ...record, Weeks: version.Weeks, Report: record.Report || version.Report };
    }
  } catch (e) {
    section.append(el('p', { class: 'muted' }, 'Опубликованное расписание не получено.'));
    showError(e, { key: 'published' });
    return { section, published: null, lessons: [], parts: [] };
  }
  if (!record) {
    section.append(el('p', { class: 'muted', 'data-empty': 'published' }, 'Расписание ещё не опубликовано: ',
      el('a', { href: '/schedule/' }, 'опубликовать версию на странице «Расписание»'), '.'));
    return { section, published: null, lessons: [], parts: [] };
  }
  const g = versionShown(record);
  const keep = who.group ? (s) => s.Group === who.group : (s, h) => h.teacher === who.teacher;
  // One part per week: a single week, or the odd and the even one.
  const parts = (g.weeks ? PARITIES : ['']).map((parity) => ({ parity, lessons: lessonsWhere(weekOf(g, parity || 'odd'), keep) }));
  const lessons = parts.flatMap((p) => p.lessons);
  const reasons = (g.report && Array.isArray(g.report.Reasons) ? g.report.Reasons : []).filter((r) => (who.group
    ? r.Group === who.group
    // A unit is the teacher's when they teach that subject to that group,
    // or when the reason names them as the one who is busy.
    : lessons.some((l) => l.group === r.Group && l.subject === r.Subject) || String(r.Reason || '').includes(`«${who.teacher}»`)));
  const filter = who.group ? `group=${encodeURIComponent(who.group)}` : `teacher=${encodeURIComponent(who.teacher)}`;
  section.append(...[
    el('p', { class: 'stamp', id: 'published-stamp', 'data-version': String(record.ID) },
      `Опубликована версия №${record.ID} · ${whenText(record.PublishedAt)}`,
      record.PublishedBy ? ` · ${record.PublishedBy}` : '',
      record.TermStart ? ` · семестр с ${dateText(record.TermStart)}` : '', ' · ',
      el('a', { href: `/schedule/?version=${record.ID}&${filter}` }, 'открыть на странице «Расписание»')),
    parts.map(({ parity, lessons: mine }) => el('div', { class: 'published-part', 'data-parity': parity || null },
      parity ? el('h3', { class: 'parity-title' }, PARITY_RU[parity][0].toUpperCase() + PARITY_RU[parity].slice(1)) : null,
      el('p', { class: 'lesson-count' }, `Пар в неделе: ${mine.length}.`),
      compactGrid(mine, { show: { group: !who.group, teacher: !who.teacher, cabinet: true }, name: 'published-week' }))),
    el('h3', {}, 'Не размещено в этой версии'),
    unplacedTable(reasons, { withGroup: !who.group, emptyText: who.group ? 'Все занятия группы размещены.' : 'Неразмещённых занятий преподавателя нет.' }),
  ].flat().filter(Boolean));
  return { section, published: g, lessons, parts };
}
