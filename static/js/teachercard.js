// One teacher at a glance: name, the name the timetable uses, their classroom
// and building, the pairs they cannot teach (an editor), their load, the groups
// they are curator of, and their lessons in the published timetable.
import { el, showError } from './dom.js';
import { loadRefs, teacherShortName } from './refs.js';
import { picker, details } from './picker.js';
import { teacherLoad } from './load.js';
import { dataTable } from './table.js';
import { teacherLessons, SLOTS, PARITIES, PARITY_RU, weekOf } from './week.js';
import { DAY_RU } from './days.js';
import { publishedSection } from './published.js';
import { availabilityEditor } from './availabilityeditor.js';

const main = document.querySelector('main');
const card = el('div', { id: 'card' });
let refs = {};

function show(teacher) {
  card.replaceChildren();
  if (!teacher) { card.append(el('p', { class: 'muted' }, 'Выберите преподавателя, чтобы увидеть его карточку.')); return; }
  const room = refs.classroom.items.find((c) => c.ID === teacher.IDClassroom);
  const building = room && refs.building.items.find((b) => b.ID === room.IDBuilding);
  const shortName = teacherShortName(teacher);
  card.append(el('section', { class: 'card', id: 'teacher-details' },
    el('h2', {}, refs.teacher.label(teacher)),
    details([
      ['Фамилия', teacher.Name || '—'],
      ['Имя', teacher.Surname || '—'],
      ['Отчество', teacher.Patronymic || '—'],
      ['В расписании', shortName],
      ['Кабинет', room ? `${room.Name}${room.Iscomputer ? ' (компьютерный класс)' : ''}, мест: ${room.Placequantity}` : '—'],
      ['Корпус', building ? building.Address : '—'],
    ]),
    el('p', {}, el('a', { href: `/schedule/?teacher=${encodeURIComponent(shortName)}` }, 'Расписание преподавателя на неделю →'))));
  card.append(availabilityEditor(teacher).section);
  const loadBox = el('section', { class: 'card' }, el('h2', {}, 'Нагрузка преподавателя'), el('p', { class: 'muted' }, 'Загрузка…'));
  card.append(loadBox);
  teacherLoad(teacher, refs).then((section) => loadBox.replaceWith(section))
    .catch((e) => { loadBox.replaceChildren(el('h2', {}, 'Нагрузка преподавателя')); showError(e); });

  const groups = refs.group.items.filter((g) => g.IDTeacher === teacher.ID);
  const section = el('section', { class: 'card', id: 'teacher-groups' }, el('h2', {}, 'Кураторство'));
  const table = dataTable({
    name: 'curated',
    emptyText: 'Преподаватель не курирует ни одной группы',
    columns: [
      { key: 'Groupnumber', label: 'Группа', text: (g) => g.Groupnumber, href: (g) => `/groupcard/?id=${g.ID}` },
      { key: 'IDSpecialty', label: 'Специальность', text: (g) => {
        const s = refs.specialty.items.find((x) => x.ID === g.IDSpecialty);
        return s ? refs.specialty.label(s) : '';
      } },
      { key: 'Studentsquantity', label: 'Студентов', numeric: true },
    ],
  });
  table.setRows(groups);
  section.append(table.element);
  const timetableBox = el('section', { class: 'card', id: 'published-slot' }, el('h2', {}, 'Расписание'), el('p', { class: 'muted' }, 'Загрузка…'));
  card.append(section, timetableBox);
  return weekSection(shortName).then((week) => { if (card.contains(timetableBox)) timetableBox.replaceWith(week); });
}

// The teacher's part of the published timetable: the compact grid, the list of
// lessons, and their lessons that were left unplaced.
async function weekSection(shortName) {
  const { section, published: generated } = await publishedSection({ teacher: shortName });
  if (!generated) return section;
  // Of two weeks, both, each lesson with its week.
  const lessons = generated.weeks
    ? PARITIES.flatMap((parity) => teacherLessons(weekOf(generated, parity), shortName).map((l) => ({ ...l, parity })))
    : teacherLessons(generated.week, shortName);
  const table = dataTable({
    name: 'teacher-lessons',
    emptyText: 'В опубликованном расписании у преподавателя нет занятий',
    columns: [
      generated.weeks ? { key: 'parity', label: 'Неделя', text: (l) => PARITY_RU[l.parity] } : null,
      { key: 'day', label: 'День', text: (l) => DAY_RU[l.day], sortValue: (l) => ((l.day + 6) % 7) * SLOTS + l.slot },
      { key: 'slot', label: 'Пара', numeric: true },
      { key: 'group', label: 'Группа' },
      { key: 'subject', label: 'Дисциплина' },
      { key: 'cabinet', label: 'Кабинет' },
    ].filter(Boolean),
  });
  table.setRows(lessons);
  section.append(el('h3', {}, 'Список занятий'), table.element);
  return section;
}

async function start() {
  try {
    refs = await loadRefs(['teacher', 'classroom', 'building', 'group', 'specialty', 'subject', 'semester', 'attestation']);
    const p = picker({ label: 'Преподаватель', items: refs.teacher.items, text: refs.teacher.label, onPick: show });
    main.append(p.element, card);
    p.start();
  } catch (e) {
    showError(e);
  }
  document.body.setAttribute('data-ready', 'true');
}

start();
