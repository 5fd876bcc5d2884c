// One group at a glance: its details, specialty and curator, its load (subjects,
// teachers, lessons per week and per term), its timetable — the published one,
// saying which version and when, with the group's lessons it left unplaced —
// and the group's lessons as stored by day, to add or change one by hand.
import { el, showError } from './dom.js';
import { list } from './api.js';
import { createPage, resourceSection } from './resource.js';
import { picker, details } from './picker.js';
import { groupLoad } from './load.js';
import { WEEKDAYS, weekdayRu, weekdayIndex } from './days.js';
import { publishedSection } from './published.js';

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
  const timetableBox = el('section', { class: 'card', id: 'published-slot' }, el('h2', {}, 'Расписание'), el('p', { class: 'muted' }, 'Загрузка…'));
  card.append(loadBox, timetableBox);
  const timetable = publishedSection({ group: group.Groupnumber }).then(({ section }) => {
    if (current === group) timetableBox.replaceWith(section);
  });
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
    hint: 'День — один из дней расписания группы; пара — номер по расписанию звонков. Публикация версии на странице «Расписание» заменяет эти занятия занятиями версии.',
    fields: [
      { key: 'IDSchedule', label: 'День', type: 'ref', ref: 'day', sortValue: (r, rf) => dayOrder(findIn(rf, 'day', r.IDSchedule)) },
      { key: 'IDLessonnumber', label: 'Пара', type: 'ref', ref: 'lesson', sortValue: (r) => r.IDLessonnumber },
      { key: 'IDSubject', label: 'Дисциплина', type: 'ref', ref: 'subject' },
      { key: 'IDClassroom', label: 'Аудитория', type: 'ref', ref: 'classroom' },
    ],
  });
  page.sections = [lessons];
  card.append(lessons.element);
  Promise.all([page.refresh(), loaded, timetable]).then(() => document.body.setAttribute('data-ready', 'true'));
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
