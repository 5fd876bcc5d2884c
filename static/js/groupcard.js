// One group at a glance: its details, specialty and curator, its load (subjects,
// teachers, lessons per week and per term), its week of lessons as kept in the
// group schedule (entered by hand, kept in the database), the form to add or
// change those lessons, and apart from it the week last generated on the
// schedule page with the group's unplaced lessons.
import { el, showError } from './dom.js';
import { list } from './api.js';
import { createPage, resourceSection } from './resource.js';
import { refLabel } from './form.js';
import { picker, details } from './picker.js';
import { groupLoad } from './load.js';
import { WEEKDAYS, weekdayRu, weekdayIndex } from './days.js';
import { generatedSection } from './generated.js';

const main = document.querySelector('main');
const card = el('div', { id: 'card' });
let current = null;
let allDays = [];

function dayLabel(d) {
  const extra = [d.IsEvenWeek ? 'чётная неделя' : '', d.IsShort ? 'сокращённый день' : ''].filter(Boolean).join(', ');
  return `${weekdayRu(d.Weekday)}${extra ? ` (${extra})` : ''}`;
}
const dayOrder = (d) => (d ? weekdayIndex(d.Weekday) * 2 + (d.IsEvenWeek ? 1 : 0) : 999);

const page = createPage(['group', 'specialty', 'teacher', 'subject', 'classroom', 'lesson', 'building',
  'semester', 'attestation', 'studyplan', 'subjectofplan'], async (refs) => {
  refs.day = { items: allDays.filter((d) => current && d.IDGroup === current.ID), label: dayLabel };
});

function findIn(refs, name, id) {
  return refs[name]?.items.find((r) => r.ID === id) || null;
}

// The week of the group: a column per day of its schedule, a row per lesson number.
function weekGrid(rows, refs) {
  const days = [...refs.day.items].sort((a, b) => dayOrder(a) - dayOrder(b));
  const box = el('div', { class: 'table-wrap', id: 'group-week' });
  if (!rows.length) { box.append(el('p', { class: 'muted' }, 'В расписании группы пока нет занятий.')); return box; }
  const numbers = [...new Set(rows.map((r) => r.IDLessonnumber))].sort((a, b) => a - b);
  const shownDays = days.filter((d) => rows.some((r) => r.IDSchedule === d.ID));
  const orphan = rows.some((r) => !days.some((d) => d.ID === r.IDSchedule));
  const columns = orphan ? [...shownDays, null] : shownDays;
  const table = el('table', { class: 'week' },
    el('thead', {}, el('tr', {}, el('th', {}, 'Пара'), columns.map((d) => el('th', {}, d ? dayLabel(d) : 'Другие дни')))),
    el('tbody', {}, numbers.map((n) => {
      const bell = findIn(refs, 'lesson', n);
      return el('tr', {},
        el('th', { class: 'slot' }, String(n), bell ? el('div', { class: 'muted' }, `${bell.Timestart}–${bell.Timeend}`) : null),
        columns.map((d) => {
          const here = rows.filter((r) => r.IDLessonnumber === n && (d ? r.IDSchedule === d.ID : !days.some((x) => x.ID === r.IDSchedule)));
          return el('td', { class: 'lesson' }, here.map((r) => el('div', {},
            el('div', { class: 'subject' }, refLabel(refs, 'subject', r.IDSubject) || '—'),
            el('div', { class: 'room' }, refLabel(refs, 'classroom', r.IDClassroom)))));
        }));
    })));
  box.append(table);
  return box;
}

function show(group) {
  current = group;
  page.sections = [];
  card.replaceChildren();
  if (!group) { card.append(el('p', { class: 'muted' }, 'Выберите группу, чтобы увидеть её карточку.')); return; }
  const refs = page.refs;
  const specialty = findIn(refs, 'specialty', group.IDSpecialty);
  const curator = findIn(refs, 'teacher', group.IDTeacher);
  card.append(el('section', { class: 'card', id: 'group-details' },
    el('h2', {}, `Группа ${group.Groupnumber || `№${group.ID}`}`),
    details([
      ['Специальность', specialty ? refs.specialty.label(specialty) : '—'],
      ['Год', group.Year ? String(group.Year) : '—'],
      ['Куратор', curator ? el('a', { href: `/teachercard/?id=${curator.ID}` }, refs.teacher.label(curator)) : '—'],
      ['Студентов', String(group.Studentsquantity ?? 0)],
      ['Подгруппы', group.Studentsquantity > 16 ? 'делится на две подгруппы на практике' : 'занимается целиком'],
    ])));
  const loadBox = el('section', { class: 'card', id: 'group-load-slot' }, el('h2', {}, 'Нагрузка группы'), el('p', { class: 'muted' }, 'Загрузка…'));
  const weekBox = el('section', { class: 'card', id: 'stored-week' }, el('h2', {}, 'Расписание по дням из базы'),
    el('p', { class: 'hint' }, 'Занятия, внесённые вручную в расписание группы (таблица «Занятия группы» ниже). Генератор их не меняет; составленная им неделя — в разделе «Сгенерированная неделя».'),
    el('div', { class: 'week-slot' }));
  const generated = generatedSection({ group: group.Groupnumber },
    'Неделя, показанная последней на странице «Расписание» (тот же номер и режим): занятия этой группы. Она не записывается в базу и может расходиться с расписанием по дням из базы ниже.');
  card.append(loadBox, generated.section, weekBox);
  const loaded = groupLoad(group, refs).then((section) => loadBox.replaceWith(section))
    .catch((e) => { loadBox.replaceChildren(el('h2', {}, 'Нагрузка группы')); showError(e); });
  const lessons = resourceSection(page, {
    title: 'Занятия группы',
    addLabel: 'занятие',
    resource: 'groupschedule',
    filter: (r) => r.IDGroup === group.ID,
    fixed: { IDGroup: group.ID },
    order: (a, b, rf) => (dayOrder(findIn(rf, 'day', a.IDSchedule)) - dayOrder(findIn(rf, 'day', b.IDSchedule)))
      || a.IDLessonnumber - b.IDLessonnumber,
    onRows: (rows, rf) => weekBox.querySelector('.week-slot').replaceChildren(weekGrid(rows, rf)),
    hint: 'День — один из дней расписания группы; пара — номер по расписанию звонков.',
    fields: [
      { key: 'IDSchedule', label: 'День', type: 'ref', ref: 'day', sortValue: (r, rf) => dayOrder(findIn(rf, 'day', r.IDSchedule)) },
      { key: 'IDLessonnumber', label: 'Пара', type: 'ref', ref: 'lesson', sortValue: (r) => r.IDLessonnumber },
      { key: 'IDSubject', label: 'Дисциплина', type: 'ref', ref: 'subject' },
      { key: 'IDClassroom', label: 'Аудитория', type: 'ref', ref: 'classroom' },
    ],
  });
  page.sections = [lessons];
  card.append(lessons.element);
  Promise.all([page.refresh(), loaded]).then(() => document.body.setAttribute('data-ready', 'true'));
}

async function start() {
  try {
    const lists = await Promise.all(WEEKDAYS.map((d) => list(`/api/groupschedule/day/${d}`).catch(() => [])));
    allDays = lists.flat();
    await page.refresh();
    const p = picker({ label: 'Группа', items: page.refs.group.items, text: page.refs.group.label, onPick: show });
    main.append(p.element, card);
    p.start();
    if (!current) document.body.setAttribute('data-ready', 'true');
  } catch (e) {
    showError(e);
  }
}

start();
