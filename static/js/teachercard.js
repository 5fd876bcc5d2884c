// One teacher at a glance: name, the name the timetable uses, their classroom
// and building, their load, the groups they are curator of, and their lessons.
import { el, showError } from './dom.js';
import { loadRefs, teacherShortName } from './refs.js';
import { picker, details } from './picker.js';
import { teacherLoad } from './load.js';
import { dataTable } from './table.js';
import { savedWeek, teacherLessons, SLOTS } from './week.js';
import { WEEK_ORDER_RU } from './days.js';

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
  card.append(section, weekSection(shortName));
}

// The teacher's lessons in the week last generated on the schedule page.
function weekSection(shortName) {
  const section = el('section', { class: 'card', id: 'teacher-week' }, el('h2', {}, 'Занятия на неделю'));
  const saved = savedWeek();
  if (!saved) {
    section.append(el('p', { class: 'muted' }, 'Расписание ещё не составлено: ',
      el('a', { href: '/schedule/' }, 'составить на странице «Расписание»'), '.'));
    return section;
  }
  const lessons = teacherLessons(saved.week, shortName);
  section.append(el('p', { class: 'hint' }, `По расписанию, составленному ${saved.at.toLocaleString('ru-RU')}: пар — ${lessons.length}.`));
  const table = dataTable({
    name: 'teacher-lessons',
    emptyText: 'В этом расписании у преподавателя нет занятий',
    columns: [
      { key: 'day', label: 'День', text: (l) => WEEK_ORDER_RU[l.day], sortValue: (l) => l.day * SLOTS + l.slot },
      { key: 'slot', label: 'Пара', numeric: true },
      { key: 'group', label: 'Группа' },
      { key: 'subject', label: 'Дисциплина' },
      { key: 'cabinet', label: 'Кабинет' },
    ],
  });
  table.setRows(lessons);
  section.append(table.element);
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
