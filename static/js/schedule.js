// The schedule page: "Сформировать" asks the service for a generated week and
// shows it as a grid (a table per day, a column per group, subgroup halves side
// by side), with filters by group, teacher and cabinet, lesson counts, and a
// printed form with one group per page. The last week is kept in the browser,
// so the page shows it again after a reload.
import { el, showError, showMessage } from './dom.js';
import { request, list } from './api.js';
import { WEEK_ORDER_RU, WEEK_ORDER_SHORT } from './days.js';
import { SLOTS, normalizeWeek, halves, isWhole, visibleHalves, names, countLessons, saveWeek, savedWeek } from './week.js';
import { dataTable } from './table.js';

const main = document.querySelector('main');
const filter = { group: '', teacher: '', cabinet: '' };
let week = null;
let bells = new Map();

const generate = el('button', { type: 'button', id: 'generate' }, 'Сформировать');
const print = el('button', { type: 'button', class: 'secondary', id: 'print', disabled: true }, 'Печать');
const status = el('span', { class: 'week-status', id: 'week-status' });
const selects = {
  group: el('select', { id: 'filter-group', name: 'group' }),
  teacher: el('select', { id: 'filter-teacher', name: 'teacher' }),
  cabinet: el('select', { id: 'filter-cabinet', name: 'cabinet' }),
};
const grid = el('div', { id: 'grid', class: 'screen-only' });
const counts = el('div', { id: 'counts', class: 'screen-only' });
const printView = el('div', { id: 'print-view', class: 'print-only' });

main.append(
  el('section', { class: 'card no-print' },
    el('div', { class: 'actions' }, generate, print, status),
    el('div', { class: 'filters', style: 'margin-top:.8rem' },
      el('label', { class: 'field' }, 'Группа', selects.group),
      el('label', { class: 'field' }, 'Преподаватель', selects.teacher),
      el('label', { class: 'field' }, 'Кабинет', selects.cabinet))),
  grid, counts, printView);

function bellText(slot) {
  const bell = bells.get(slot + 1);
  return bell ? `${bell.Timestart}–${bell.Timeend}` : '';
}

function halfView(h, tag, cls) {
  if (!h) return el('div', { class: `half ${cls}` }, el('span', { class: 'tag' }, tag), el('div', { class: 'muted' }, '—'));
  return el('div', { class: `half ${cls}` }, el('span', { class: 'tag' }, tag),
    el('div', { class: 'subject' }, h.subject), meta(h.teacher, h.cabinet));
}

// Teacher and cabinet under the subject: two lines on screen, one on paper.
function meta(teacher, cabinet) {
  return el('div', { class: 'meta' }, el('span', { class: 'who' }, teacher), ' ',
    el('span', { class: 'room' }, cabinet ? `каб. ${cabinet}` : ''));
}

const joinUnique = (...xs) => [...new Set(xs.filter(Boolean))].join(', ');

// One slot of one group: a whole-group lesson fills the cell, a split slot shows
// subgroup 1 and subgroup 2 side by side.
function lessonCell(pairOf, attrs = {}) {
  const [a, b] = pairOf;
  const td = el('td', { class: 'lesson', ...attrs });
  if (!a && !b) return td;
  if (isWhole(pairOf)) {
    td.append(el('div', { class: 'subject' }, a.subject),
      meta(joinUnique(a.teacher, b.teacher), joinUnique(a.cabinet, b.cabinet)));
  } else {
    td.append(el('div', { class: 'halves' }, halfView(a, '1 подгр.', 'a'), halfView(b, '2 подгр.', 'b')));
  }
  return td;
}

function dayGrid(dayIndex, day) {
  const section = el('section', { class: 'grid-day', 'data-day': String(dayIndex) }, el('h2', {}, WEEK_ORDER_RU[dayIndex]));
  const schedules = day
    .filter((s) => !filter.group || s.Group === filter.group)
    .map((s) => ({ group: s.Group, rows: Array.from({ length: SLOTS }, (_, i) => visibleHalves((s.Table || [])[i], filter)) }))
    .filter((s) => (!filter.teacher && !filter.cabinet) || s.rows.some(([a, b]) => a || b));
  const slots = [...Array(SLOTS).keys()].filter((i) => schedules.some((s) => s.rows[i][0] || s.rows[i][1]));
  if (!schedules.length || !slots.length) {
    section.append(el('p', { class: 'muted' }, 'Занятий нет'));
    return section;
  }
  const table = el('table', { class: 'week' },
    el('thead', {}, el('tr', {}, el('th', { class: 'slot' }, 'Пара'),
      schedules.map((s) => el('th', { 'data-group': s.group }, s.group)))),
    el('tbody', {}, slots.map((i) => el('tr', { 'data-slot': String(i + 1) },
      el('th', { class: 'slot' }, String(i + 1), el('span', { class: 'bell' }, bellText(i))),
      schedules.map((s) => lessonCell(s.rows[i], { 'data-group': s.group }))))));
  section.append(el('div', { class: 'table-wrap' }, table));
  return section;
}

function renderCounts() {
  const { groups, teachers } = countLessons(week);
  const groupTable = dataTable({
    name: 'group-counts',
    columns: [
      { key: 'name', label: 'Группа' },
      { key: 'total', label: 'Пар за неделю', numeric: true },
      { key: 'a', label: '1 подгруппа', numeric: true },
      { key: 'b', label: '2 подгруппа', numeric: true },
    ],
  });
  groupTable.setRows(groups);
  const teacherTable = dataTable({
    name: 'teacher-counts',
    columns: [
      { key: 'name', label: 'Преподаватель' },
      { key: 'total', label: 'Пар за неделю', numeric: true },
    ],
  });
  teacherTable.setRows(teachers);
  counts.replaceChildren(el('h2', {}, 'Количество занятий'),
    el('div', { class: 'counts' },
      el('section', { class: 'card' }, el('h3', {}, 'По группам'), groupTable.element),
      el('section', { class: 'card' }, el('h3', {}, 'По преподавателям'), teacherTable.element)));
}

// The printed timetable: one group per page, days across, lessons down.
function renderPrint() {
  const groupNames = names(week).groups.filter((g) => !filter.group || g === filter.group);
  const usedDays = [...Array(7).keys()].filter((d) => d < 6 || week[d].some((s) => (s.Table || []).some((r) => halves(r).some(Boolean))));
  printView.replaceChildren(...groupNames.map((g) => {
    const rows = usedDays.map((d) => week[d].find((s) => s.Group === g));
    // Lessons 1 to the group's last one in the week, so a page holds the whole week.
    const last = Math.max(0, ...rows.map((s) => (s ? (s.Table || []) : [])
      .reduce((m, row, i) => (halves(row).some(Boolean) ? i + 1 : m), 0)));
    return el('section', { class: 'print-group', 'data-group': g },
      el('h2', {}, `Расписание группы ${g}`),
      el('p', { class: 'legend' }, 'Ячейка, разделённая надвое: слева — 1 подгруппа, справа — 2 подгруппа.'),
      el('table', { class: 'week' },
        el('thead', {}, el('tr', {}, el('th', { class: 'slot' }, 'Пара'), usedDays.map((d) => el('th', {}, WEEK_ORDER_SHORT[d])))),
        el('tbody', {}, [...Array(last).keys()].map((i) => el('tr', {},
          el('th', { class: 'slot' }, String(i + 1), el('span', { class: 'bell' }, bellText(i))),
          rows.map((s) => lessonCell(halves(s ? (s.Table || [])[i] : null))))))));
  }));
}

function fillSelect(select, values, allText, chosen) {
  select.replaceChildren(el('option', { value: '' }, allText), ...values.map((v) => el('option', { value: v }, v)));
  if (chosen && !values.includes(chosen)) select.append(el('option', { value: chosen }, chosen));
  select.value = chosen || '';
}

function render() {
  if (!week) {
    grid.replaceChildren(el('p', { class: 'muted' }, 'Нажмите «Сформировать», чтобы составить расписание на неделю.'));
    counts.replaceChildren();
    printView.replaceChildren();
    print.disabled = true;
    return;
  }
  const all = names(week);
  fillSelect(selects.group, all.groups, 'Все группы', filter.group);
  fillSelect(selects.teacher, all.teachers, 'Все преподаватели', filter.teacher);
  fillSelect(selects.cabinet, all.cabinets, 'Все кабинеты', filter.cabinet);
  if (!all.groups.length) {
    grid.replaceChildren(el('p', { class: 'muted' }, 'Генератор не вернул ни одной группы: проверьте входные файлы input/groups.json и input/teachers.json.'));
  } else {
    grid.replaceChildren(...week.map((day, i) => dayGrid(i, day)));
  }
  renderCounts();
  renderPrint();
  print.disabled = false;
}

function syncAddress() {
  const url = new URL(location.href);
  for (const key of Object.keys(filter)) {
    if (filter[key]) url.searchParams.set(key, filter[key]); else url.searchParams.delete(key);
  }
  history.replaceState(null, '', url);
}

for (const [key, select] of Object.entries(selects)) {
  select.addEventListener('change', () => { filter[key] = select.value; syncAddress(); render(); });
}

generate.addEventListener('click', async () => {
  generate.disabled = true;
  status.textContent = 'Составляю расписание…';
  try {
    const reply = await request('/api/schedule/generate');
    week = normalizeWeek(reply);
    const at = new Date();
    saveWeek(week, at);
    status.textContent = `Сформировано ${at.toLocaleString('ru-RU')}`;
    showMessage('Расписание на неделю составлено', 'ok');
    render();
  } catch (e) {
    status.textContent = '';
    showError(e);
  } finally {
    generate.disabled = false;
  }
});

print.addEventListener('click', () => window.print());

async function start() {
  const params = new URL(location.href).searchParams;
  for (const key of Object.keys(filter)) filter[key] = params.get(key) || '';
  try {
    bells = new Map((await list('/api/bellschedule/')).map((b) => [b.ID, b]));
  } catch { bells = new Map(); }
  const saved = savedWeek();
  if (saved) {
    week = saved.week;
    status.textContent = `Последнее расписание: ${saved.at.toLocaleString('ru-RU')}`;
  }
  render();
  document.body.setAttribute('data-ready', 'true');
}

start().catch(showError);
