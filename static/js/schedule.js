// The schedule page: asks the service for a generated week (described or complete
// mode, from the database or the input files, a new seed or a given one) and shows
// it as a grid (a table per day, a column per group, subgroup halves side by side)
// with the week's report beside it. The teacher and cabinet views use the compact
// days-as-columns grid of the printout; printing follows the active filter and
// every printed page names the week (time, mode, seed). A reply of two weeks
// (odd and even) gets a switch between them that the grid, the teacher and
// cabinet views, the counts and the printout follow. The shown week is kept in
// the browser, so the page shows it again after a reload.
// Kept versions: the list (open, compare two, publish), an opened version's
// lessons edited by a click in the grid with the service's refusal explained at
// the cell, and the re-plan after a teacher's absence shown with its changes
// marked before it is published.
import { el, showError, showMessage, clearMessages, markField, clearField } from './dom.js';
import { list, RawNumber } from './api.js';
import { DAY_RU, DAY_ORDER } from './days.js';
import {
  SLOTS, halves, isWhole, visibleHalves, names, countLessons, matches, lessonsWhere,
  generatedOf, saveGenerated, savedGenerated, stampText, weekQuery, MODE_RU,
  PARITY_RU, PARITIES, weekOf, CUT_TEXT,
} from './week.js';
import { dataTable } from './table.js';
import { compactGrid } from './weekgrid.js';
import { reportView } from './report.js';
import { call, errorText, unexpected, getVersion, getDiff, VERSIONS } from './versionsapi.js';
import {
  versionShown, keyOf, addressOf, diffMarks, diffRows, DIFF_RU, slotText, lessonText, whenText, HALF_RU,
} from './versionlessons.js';
import { versionsPanel } from './versions.js';
import { lessonPanel } from './lessonpanel.js';
import { publishDialog } from './publishdialog.js';
import { absenceDialog } from './absencedialog.js';

const main = document.querySelector('main');
const filter = { group: '', teacher: '', cabinet: '' };
let shown = null;
let parity = 'odd'; // which of two weeks is shown
let weeksAsked = ''; // the weeks parameter of the page's address, passed on as it is
let bells = new Map();
let busy = false;
// The opened version's page state: the marks of a comparison or re-plan shown
// on it ({ now, was }), that comparison, its title and the re-plan's unplaced
// lessons; the lesson whose panel is open, the service's last refusal of its
// edit, and whether an edit is on its way.
let opened = null;

const modeInputs = Object.keys(MODE_RU).map((m) => el('input', { type: 'radio', name: 'mode', value: m, id: `mode-${m}` }));
const modeSwitch = el('fieldset', { class: 'mode-switch', id: 'mode' }, el('legend', {}, 'Режим'),
  modeInputs.map((input) => el('label', { class: 'choice' }, input, input.value === 'complete'
    ? 'полный перебор (размещает всё, что можно)' : 'основной алгоритм (как раньше)')));
modeInputs.find((i) => i.value === 'complete').checked = true;
const source = el('select', { id: 'source', name: 'source' },
  el('option', { value: 'db' }, 'из базы данных'), el('option', { value: 'files' }, 'из входных файлов input/'));
const seed = el('input', { id: 'seed', name: 'seed', inputmode: 'numeric', maxlength: '19', autocomplete: 'off' });
const generate = el('button', { type: 'button', id: 'generate' }, 'Сформировать новую');
const reproduce = el('button', { type: 'button', class: 'secondary', id: 'reproduce' }, 'Повторить по номеру');
const print = el('button', { type: 'button', class: 'secondary', id: 'print', disabled: true }, 'Печать');
const download = el('a', { id: 'download', class: 'button secondary', hidden: true }, 'Скачать XLSX');
const status = el('span', { class: 'week-status', id: 'week-status' });
const parityInputs = PARITIES.map((p) => el('input', { type: 'radio', name: 'parity', value: p, id: `parity-${p}` }));
const paritySwitch = el('fieldset', { class: 'mode-switch parity-switch', id: 'parity', hidden: true }, el('legend', {}, 'Неделя'),
  parityInputs.map((input) => el('label', { class: 'choice inline', for: input.id }, input, PARITY_RU[input.value])));
const cutNotice = el('p', { class: 'message warn cut-notice', id: 'cut-notice', role: 'status', hidden: true }, CUT_TEXT);
const selects = {
  group: el('select', { id: 'filter-group', name: 'group' }),
  teacher: el('select', { id: 'filter-teacher', name: 'teacher' }),
  cabinet: el('select', { id: 'filter-cabinet', name: 'cabinet' }),
};
const grid = el('div', { id: 'grid', class: 'screen-only' });
const reportSlot = el('div', { class: 'report-slot screen-only' });
const counts = el('div', { id: 'counts', class: 'screen-only' });
const printView = el('div', { id: 'print-view', class: 'print-only' });
const versionTitle = el('div', { id: 'version-title' });
const absenceOpen = el('button', { type: 'button', class: 'secondary', id: 'absence-open', 'data-needs': 'write' }, 'Отсутствие преподавателя…');
const publishOpen = el('button', { type: 'button', id: 'publish-open', 'data-needs': 'admin' }, 'Опубликовать…');
const versionClose = el('button', { type: 'button', class: 'secondary', id: 'version-close' }, 'Закрыть версию');
const versionBar = el('section', { class: 'card no-print version-bar', id: 'version-bar', hidden: true }, versionTitle,
  el('p', { class: 'hint' }, 'Щёлкните занятие в сетке групп, чтобы перенести, убрать или закрепить его: каждая правка создаёт новую версию.'),
  el('div', { class: 'actions' }, publishOpen, absenceOpen, versionClose));
const diffBox = el('section', { class: 'card no-print', id: 'diff', hidden: true });
const versions = versionsPanel({ open: (id) => openVersion(id).catch(showError), compare: compareVersions, save: saveShown });
const publisher = publishDialog({ published: () => { if (shown && shown.version) shown.version.Published = true; renderVersionBar(); versions.refresh(); } });
const absence = absenceDialog({ replanned, onWait: busyWait });

main.append(
  el('section', { class: 'card no-print' },
    el('div', { class: 'filters' }, modeSwitch,
      el('label', { class: 'field' }, 'Данные', source),
      el('label', { class: 'field' }, 'Номер недели', seed,
        el('span', { class: 'example' }, 'номер показанной недели; другой номер — «Повторить по номеру»'))),
    el('div', { class: 'actions', style: 'margin-top:.8rem' }, generate, reproduce, print, download, status),
    el('div', { class: 'filters', style: 'margin-top:.8rem' }, paritySwitch,
      el('label', { class: 'field' }, 'Группа', selects.group),
      el('label', { class: 'field' }, 'Преподаватель', selects.teacher),
      el('label', { class: 'field' }, 'Кабинет', selects.cabinet))),
  versions.element, versionBar, diffBox,
  cutNotice,
  el('div', { class: 'schedule-layout' }, grid, reportSlot),
  counts, printView, publisher.element, absence.element);

const chosenMode = () => modeInputs.find((i) => i.checked).value;
// The week on screen: of two weeks the one the switch names.
const shownWeek = () => weekOf(shown, parity);
const parityText = () => (shown && shown.weeks ? PARITY_RU[parity] : '');

function bellText(slot) {
  const bell = bells.get(slot + 1);
  return bell ? `${bell.Timestart}–${bell.Timeend}` : '';
}

function halfView(h, tag, cls) {
  if (!h) return el('div', { class: `half ${cls}` }, el('span', { class: 'tag' }, tag), el('div', { class: 'muted' }, '—'));
  return el('div', { class: `half ${cls}`, 'data-half': cls.toUpperCase() }, el('span', { class: 'tag' }, tag),
    el('div', { class: 'subject' }, h.subject), meta(h.teacher, h.cabinet));
}

// Teacher and cabinet under the subject: two lines on screen, one on paper.
function meta(teacher, cabinet) {
  return el('div', { class: 'meta' }, el('span', { class: 'who' }, teacher), ' ',
    el('span', { class: 'room' }, cabinet ? `каб. ${cabinet}` : ''));
}

const joinUnique = (...xs) => [...new Set(xs.filter(Boolean))].join(', ');

// One slot of one group: a whole-group lesson fills the cell, a split slot shows
// subgroup 1 and subgroup 2 side by side. `place` ({ group, day, slot }) makes
// the lessons of an opened version editable there.
function lessonCell(pairOf, attrs = {}, place = null) {
  const [a, b] = pairOf;
  const td = el('td', { class: 'lesson', ...attrs });
  if (a || b) {
    if (isWhole(pairOf)) {
      td.append(el('div', { class: 'subject' }, a.subject),
        meta(joinUnique(a.teacher, b.teacher), joinUnique(a.cabinet, b.cabinet)));
    } else {
      td.append(el('div', { class: 'halves' }, halfView(a, '1 подгр.', 'a'), halfView(b, '2 подгр.', 'b')));
    }
  }
  if (place && shown && shown.version && opened) versionCell(td, pairOf, place);
  return td;
}

// The marks and the click of an opened version's cell: each lesson (the whole
// cell, or a half of a split one) opens its panel; pinned lessons and the
// changes of the comparison shown are marked; the selected lesson's panel sits
// in the cell.
function versionCell(td, pairOf, { group, day, slot }) {
  const pins = opened.pins || (opened.pins = new Set(shown.pins.map(keyOf)));
  const whole = isWhole(pairOf);
  td.dataset.week = parity;
  const targets = whole ? [['ALL', td, pairOf[0]]]
    : [['A', td.querySelector('.half[data-half="A"]'), pairOf[0]], ['B', td.querySelector('.half[data-half="B"]'), pairOf[1]]];
  for (const [half, node, lesson] of targets) {
    if (!node || !lesson) continue;
    const at = addressOf({ group, half, parity, day, pair: slot });
    const key = keyOf(at);
    node.classList.add('editable');
    node.dataset.address = key;
    node.title = 'Щёлкните, чтобы перенести, убрать или закрепить';
    if (pins.has(key)) node.classList.add('pinned');
    const mark = opened.marks && opened.marks.now.get(key);
    if (mark) { node.classList.add('changed', mark.kind); node.dataset.change = mark.kind; node.title = mark.text; }
    node.addEventListener('click', () => selectLesson(at, lesson));
    if (opened.selected && opened.selected.key === key) {
      td.classList.add('selected');
      td.append(lessonPanel({
        at, lesson, pinned: pins.has(key), twoWeeks: Boolean(shown.weeks), outcome: opened.outcome, busy: opened.sending,
        send: sendEdit, close: () => { opened.selected = null; opened.outcome = null; render(); },
      }));
    }
  }
  // What this place held before the change shown (moved away, removed).
  for (const half of ['ALL', 'A', 'B']) {
    const was = opened.marks && opened.marks.was.get(keyOf(addressOf({ group, half, parity, day, pair: slot })));
    if (was) {
      td.classList.add('changed');
      td.append(el('div', { class: `was ${was.kind}`, 'data-change': `was-${was.kind}` }, `${half !== 'ALL' ? `${HALF_RU[half]}: ` : ''}было — ${was.text}`));
    }
  }
}

function dayGrid(dayNumber, day) {
  const section = el('section', { class: 'grid-day', 'data-day': String(dayNumber) }, el('h2', {}, DAY_RU[dayNumber]));
  const schedules = day
    .filter((s) => !filter.group || s.Group === filter.group)
    .map((s) => ({ group: s.Group, rows: Array.from({ length: SLOTS }, (_, i) => visibleHalves((s.Table || [])[i], filter)) }));
  // Of an opened version also the pairs a lesson of the change shown left.
  const left = new Set(opened && opened.marks ? [...opened.marks.was.keys()].map((k) => k.split('/').slice(0, 4).join('/')) : []);
  const slots = [...Array(SLOTS).keys()].filter((i) => schedules.some((s) => s.rows[i][0] || s.rows[i][1]
    || left.has(`${parity}/${dayNumber}/${i + 1}/${s.group}`)));
  if (!schedules.length || !slots.length) {
    section.append(el('p', { class: 'muted' }, 'Занятий нет'));
    return section;
  }
  const table = el('table', { class: 'week' },
    el('thead', {}, el('tr', {}, el('th', { class: 'slot' }, 'Пара'),
      schedules.map((s) => el('th', { 'data-group': s.group }, s.group)))),
    el('tbody', {}, slots.map((i) => el('tr', { 'data-slot': String(i + 1) },
      el('th', { class: 'slot' }, String(i + 1), el('span', { class: 'bell' }, bellText(i))),
      schedules.map((s) => lessonCell(s.rows[i], { 'data-group': s.group }, { group: s.group, day: dayNumber, slot: i + 1 }))))));
  section.append(el('div', { class: 'table-wrap' }, table));
  return section;
}

// The teacher's or the cabinet's week: one compact table, days as columns.
function personView() {
  const kind = filter.teacher ? 'teacher' : 'cabinet';
  const lessons = lessonsWhere(shownWeek(), (s, h) => (!filter.group || s.Group === filter.group) && matches(h, filter));
  return {
    title: filter.teacher ? `Расписание преподавателя ${filter.teacher}` : `Расписание кабинета ${filter.cabinet}`,
    attrs: { [`data-${kind}`]: filter[kind] },
    table: () => compactGrid(lessons, { show: { group: true, teacher: !filter.teacher, cabinet: !filter.cabinet }, bell: bellText, name: `${kind}-week` }),
  };
}

function renderCounts() {
  const { groups, teachers } = countLessons(shownWeek());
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
  counts.replaceChildren(el('h2', {}, 'Количество занятий', parityText() ? ` (${parityText()})` : ''),
    el('div', { class: 'counts' },
      el('section', { class: 'card' }, el('h3', {}, 'По группам'), groupTable.element),
      el('section', { class: 'card' }, el('h3', {}, 'По преподавателям'), teacherTable.element)));
}

// One printed sheet: its title, the week's stamp, the table.
function sheet(title, attrs, table, legend) {
  return el('section', { class: 'print-group', ...attrs },
    el('div', { class: 'sheet-head' }, el('h2', {}, title, parityText() ? `, ${parityText()}` : ''),
      el('span', { class: 'stamp' }, stampText(shown))),
    legend ? el('p', { class: 'legend' }, 'Ячейка, разделённая надвое: слева — 1 подгруппа, справа — 2 подгруппа.') : null,
    table);
}

// The printout follows the filter: a teacher's or a cabinet's week is one sheet;
// otherwise one sheet per group shown, days across, lessons down.
function renderPrint() {
  const week = shownWeek();
  if (filter.teacher || filter.cabinet) {
    const view = personView();
    printView.replaceChildren(sheet(view.title, view.attrs, view.table(), false));
    return;
  }
  const groupNames = names(week).groups.filter((g) => !filter.group || g === filter.group);
  const usedDays = DAY_ORDER.filter((d) => d !== 0 || week[0].some((s) => (s.Table || []).some((r) => halves(r).some(Boolean))));
  printView.replaceChildren(...groupNames.map((g) => {
    const rows = usedDays.map((d) => week[d].find((s) => s.Group === g));
    // Lessons 1 to the group's last one in the week, so a page holds the whole week.
    const last = Math.max(0, ...rows.map((s) => (s ? (s.Table || []) : [])
      .reduce((m, row, i) => (halves(row).some(Boolean) ? i + 1 : m), 0)));
    const table = el('table', { class: 'week' },
      el('thead', {}, el('tr', {}, el('th', { class: 'slot' }, 'Пара'), usedDays.map((d) => el('th', {}, DAY_RU[d])))),
      el('tbody', {}, [...Array(last).keys()].map((i) => el('tr', {},
        el('th', { class: 'slot' }, String(i + 1), el('span', { class: 'bell' }, bellText(i))),
        rows.map((s) => lessonCell(halves(s ? (s.Table || [])[i] : null)))))));
    return sheet(`Расписание группы ${g}`, { 'data-group': g }, table, true);
  }));
}

function fillSelect(select, values, allText, chosen) {
  select.replaceChildren(el('option', { value: '' }, allText), ...values.map((v) => el('option', { value: v }, v)));
  if (chosen && !values.includes(chosen)) select.append(el('option', { value: chosen }, chosen));
  select.value = chosen || '';
}

function render() {
  if (!shown) {
    grid.replaceChildren(el('p', { class: 'muted' }, 'Нажмите «Сформировать новую», чтобы составить расписание на неделю.'));
    for (const box of [reportSlot, counts, printView]) box.replaceChildren();
    print.disabled = true;
    download.hidden = true;
    paritySwitch.hidden = true;
    cutNotice.hidden = true;
    renderVersionBar();
    renderDiff();
    return;
  }
  // The filters offer what either week holds, so a choice survives the switch.
  const all = names(shown.weeks ? [...shown.weeks[0], ...shown.weeks[1]] : shown.week);
  paritySwitch.hidden = !shown.weeks;
  for (const input of parityInputs) input.checked = input.value === parity;
  cutNotice.hidden = !shown.cut;
  const title = parityText() ? el('p', { class: 'parity-title', id: 'shown-parity', 'data-parity': parity }, parityText()) : null;
  fillSelect(selects.group, all.groups, 'Все группы', filter.group);
  fillSelect(selects.teacher, all.teachers, 'Все преподаватели', filter.teacher);
  fillSelect(selects.cabinet, all.cabinets, 'Все кабинеты', filter.cabinet);
  if (!all.groups.length) {
    grid.replaceChildren(el('p', { class: 'muted' }, 'Генератор не вернул ни одной группы: проверьте группы в базе или входные файлы.'));
  } else if (filter.teacher || filter.cabinet) {
    const view = personView();
    grid.replaceChildren(...[title, el('section', { class: 'person-week', ...view.attrs }, el('h2', {}, view.title), view.table())].filter(Boolean));
  } else {
    const week = shownWeek();
    grid.replaceChildren(...[title, ...DAY_ORDER.map((d) => dayGrid(d, week[d]))].filter(Boolean));
  }
  reportSlot.replaceChildren(reportView(shown.report));
  renderCounts();
  renderPrint();
  print.disabled = false;
  if (shown.version) {
    download.href = `${VERSIONS}/${shown.version.ID}/workbook`;
    download.setAttribute('download', `version-${shown.version.ID}.xlsx`);
  } else {
    download.href = `/api/schedule/workbook?${weekQuery(shown)}`;
    download.setAttribute('download', `week-${shown.mode}-${shown.seed}.xlsx`);
  }
  download.hidden = false;
  status.textContent = stampText(shown);
  renderVersionBar();
  renderDiff();
}

// The opened version: its number, parent, author, note and state, and what can be done with it.
function renderVersionBar() {
  const v = shown && shown.version;
  versionBar.hidden = !v;
  if (!v) return;
  versionTitle.replaceChildren(el('h2', {}, `Версия №${v.ID}`),
    el('p', { class: 'version-facts' },
      [v.Parent ? `основа — версия №${v.Parent}` : 'составлена генератором', `создана ${whenText(v.Created)}`,
        v.Author ? `автор: ${v.Author}` : '', `закреплено занятий: ${shown.pins.length}`].filter(Boolean).join(' · '),
      v.Published ? el('span', { class: 'badge published' }, 'опубликована') : null,
      v.Stale ? el('span', { class: 'badge stale' }, 'устарела: справочники изменились') : null),
    v.Note ? el('p', { class: 'version-note' }, `Заметка: ${v.Note}`) : '');
}

// The comparison shown on the opened version (of two versions, an edit or a
// re-plan): counts, the table of changes, and the lessons a re-plan could not place.
function renderDiff() {
  const diff = opened && opened.diff;
  diffBox.hidden = !diff;
  if (!diff) { diffBox.replaceChildren(); return; }
  const rows = diffRows(diff);
  const count = (kind) => rows.filter((r) => r.kind === kind).length;
  const hide = el('button', { type: 'button', class: 'small secondary', id: 'diff-hide' }, 'Скрыть отметки');
  hide.addEventListener('click', () => { opened.diff = null; opened.marks = null; opened.unplaced = null; render(); });
  const unplaced = Array.isArray(opened.unplaced) ? opened.unplaced : null;
  diffBox.replaceChildren(...[
    el('h2', {}, opened.diffTitle || 'Изменения'),
    el('p', { id: 'diff-summary' }, rows.length
      ? `Перенесено: ${count('moved')}, добавлено: ${count('added')}, убрано: ${count('removed')}. В сетке изменённые занятия выделены.`
      : 'Занятия не изменились.', ' ', hide),
    rows.length ? el('div', { class: 'table-wrap' }, el('table', { class: 'data', 'data-table': 'diff' },
      el('thead', {}, el('tr', {}, ['Что', 'Занятие', 'Было', 'Стало'].map((h) => el('th', {}, h)))),
      el('tbody', {}, rows.map((r) => el('tr', { 'data-kind': r.kind, 'data-group': r.lesson.Group },
        el('td', { 'data-key': 'kind' }, DIFF_RU[r.kind]),
        el('td', { 'data-key': 'lesson' }, lessonText(r.lesson)),
        el('td', { 'data-key': 'from' }, r.from ? slotText(r.from) : '—'),
        el('td', { 'data-key': 'to' }, r.to ? slotText(r.to) : '—')))))) : null,
    unplaced ? el('div', { id: 'replan-unplaced' }, el('h3', {}, 'Не удалось разместить'),
      unplaced.length ? el('ul', { class: 'compact-list' }, unplaced.map((u) => el('li', {}, unplacedText(u))))
        : el('p', { class: 'ok-text' }, 'Все занятия преподавателя в эти дни размещены заново.')) : null,
  ].filter(Boolean));
}

// A lesson a re-plan left out, with its reason, whatever members the service gave.
function unplacedText(u) {
  if (!u || typeof u !== 'object') return String(u ?? '');
  const lesson = u.Lesson && typeof u.Lesson === 'object' ? u.Lesson : u;
  const where = lesson.Week && lesson.Day && lesson.Pair ? ` (было: ${slotText(lesson)})` : '';
  const why = u.Reason || u.Text || '';
  return `${lessonText(lesson)}${where}${why ? ` — ${why}` : ''}`;
}

// Opens a kept version in the grid; `diffFrom` (an older version) or `diff`
// marks the changes against it, under `diffTitle`.
async function openVersion(id, { diffFrom = null, diff = null, diffTitle = '', unplaced = null } = {}) {
  const record = await getVersion(id);
  const changes = diff || (diffFrom ? await getDiff(diffFrom, id) : null);
  shown = versionShown(record);
  if (!shown.weeks) parity = 'odd';
  opened = { diff: changes, marks: changes ? diffMarks(changes) : null, diffTitle, unplaced, selected: null, outcome: null, sending: false };
  showControls(shown);
  syncAddress();
  render();
  versions.setOpened(shown.version.ID);
}

async function compareVersions(older, newer) {
  try {
    await openVersion(newer, { diffFrom: older, diffTitle: `Сравнение версий №${older} и №${newer}` });
    diffBox.scrollIntoView({ block: 'nearest' });
  } catch (e) {
    showError(e, { key: 'versions' });
  }
}

function busyWait(seconds) {
  status.textContent = `Сервер занят составлением других расписаний, повторяю через ${seconds} с…`;
}

// Keeps the shown week (its mode, source, seed and weeks) as a new version, or a
// new week when none is shown; true when it was kept.
async function saveShown(note) {
  const body = { Note: note };
  if (shown) {
    Object.assign(body, { Mode: shown.mode, Source: shown.source });
    if (/^\d{1,19}$/.test(shown.seed)) body.Seed = new RawNumber(shown.seed);
    const weeks = shown.weeks ? 2 : Number(shown.weeksAsked) || 0;
    if (weeks) body.Weeks = weeks;
  }
  status.textContent = 'Сохраняю версию…';
  try {
    const reply = await call(VERSIONS, { method: 'POST', body, onWait: busyWait });
    if ((reply.status !== 201 && reply.status !== 200) || !reply.body || !reply.body.ID) throw unexpected('Версия не сохранена', reply);
    await openVersion(reply.body.ID);
    showMessage(`Сохранена версия №${reply.body.ID}`, 'ok', { key: 'versions' });
    versions.refresh();
    return true;
  } catch (e) {
    status.textContent = shown ? stampText(shown) : '';
    showError(e, { key: 'versions' });
    return false;
  }
}

// A re-plan's new version, opened with its changes against the version it came from marked.
async function replanned(reply, absent) {
  const id = reply.ID;
  const from = shown && shown.version ? shown.version.ID : reply.Parent;
  try {
    const diff = reply.Diff && typeof reply.Diff === 'object' ? reply.Diff : null;
    await openVersion(id, {
      diff, diffFrom: diff ? null : from, unplaced: Array.isArray(reply.Unplaced) ? reply.Unplaced : [],
      diffTitle: `Пересоставлено: ${absent.Teacher} отсутствует (версия №${from} → №${id})`,
    });
    const unplaced = Array.isArray(reply.Unplaced) ? reply.Unplaced.length : 0;
    showMessage(`Создана версия №${id}: изменения выделены в сетке${unplaced ? `, не размещено занятий: ${unplaced}` : ''}. `
      + 'Проверьте их и опубликуйте версию.', unplaced ? 'warn' : 'ok', { key: 'versions' });
    versions.refresh();
  } catch (e) {
    showError(e, { key: 'versions' });
  }
}

function selectLesson(at, lesson) {
  if (!opened || opened.sending) return;
  const key = keyOf(at);
  opened.selected = opened.selected && opened.selected.key === key ? null : { key };
  opened.outcome = null;
  render();
}

const EDIT_RU = { move: 'занятие перенесено', clear: 'занятие убрано', pin: 'занятие закреплено', unpin: 'занятие откреплено' };

// Sends one edit of the opened version: a new version is opened with the change
// marked; a refusal is said in the lesson's panel.
async function sendEdit(edit, force) {
  if (!opened || opened.sending) return;
  const from = shown.version.ID;
  opened.sending = true;
  opened.outcome = null;
  render();
  const state = opened;
  try {
    const reply = await call(`${VERSIONS}/${from}/edits`, { method: 'POST', body: { Edits: [edit], Force: force } });
    if ((reply.status === 201 || reply.status === 200) && reply.body && reply.body.ID) {
      await openVersion(reply.body.ID, { diffFrom: from, diffTitle: `Правка: версия №${from} → №${reply.body.ID}` });
      showMessage(`Создана версия №${reply.body.ID}: ${EDIT_RU[edit.Op]}${force ? ' вопреки нарушению (оно в отчёте)' : ''}`, 'ok', { key: 'edit' });
      versions.refresh();
      return;
    }
    if (reply.status === 409 && reply.body && Array.isArray(reply.body.Conflicts)) {
      state.outcome = { conflicts: reply.body.Conflicts, edit };
    } else if (reply.status === 400) {
      state.outcome = { error: `Правка не принята: ${errorText(reply) || 'неверное значение'}` };
    } else {
      state.outcome = { error: unexpected('Правка не сохранена', reply).message };
    }
  } catch (e) {
    state.outcome = { error: e.message };
    if (e.link) showError(e, { key: 'edit' });
  } finally {
    state.sending = false;
    if (opened === state) render();
  }
}

// Back from a version to the week last made on this page (if any).
function closeVersion() {
  shown = savedGenerated();
  opened = null;
  if (shown) showControls(shown);
  syncAddress();
  render();
  versions.setOpened(null);
}

function syncAddress() {
  const url = new URL(location.href);
  const params = {
    ...filter, mode: shown?.mode, source: shown?.source, seed: shown?.seed, weeks: shown?.weeksAsked,
    parity: shown?.weeks && parity === 'even' ? parity : '',
    version: shown?.version ? String(shown.version.ID) : '',
  };
  // A version is named by its number alone: its mode and seed are its own.
  if (shown?.version) Object.assign(params, { mode: '', source: '', seed: '', weeks: '' });
  for (const [key, value] of Object.entries(params)) {
    if (value) url.searchParams.set(key, value); else url.searchParams.delete(key);
  }
  history.replaceState(null, '', url);
}

function showControls(g) {
  for (const input of modeInputs) input.checked = input.value === g.mode;
  source.value = g.source;
  seed.value = g.seed;
  clearField(seed);
}

const PARAM_RU = { mode: 'режим', source: 'данные', seed: 'номер недели', weeks: 'число недель' };

// The service names a bad parameter ("bad parameter seed: …"); said in Russian,
// an unknown text is shown as it came.
function refusal(status, text) {
  const known = /^bad parameter (\w+)/.exec(String(text || ''));
  if (known && PARAM_RU[known[1]]) return `Неделя не составлена: неверное значение параметра «${PARAM_RU[known[1]]}» в адресе страницы`;
  return `Неделя не составлена: сервер ответил ${status}${text ? ` (${text})` : ''}`;
}

// The service answers 503 with Retry-After while every generator is at work:
// ask again after the wait it names, for up to a minute, saying so.
const BUSY_WAIT_LIMIT_MS = 60000;
async function askWhileBusy(url) {
  const started = Date.now();
  for (;;) {
    const response = await fetch(url, { headers: { Accept: 'application/json' } });
    if (response.status !== 503 || Date.now() - started > BUSY_WAIT_LIMIT_MS) return response;
    const seconds = Math.min(Math.max(Number(response.headers.get('Retry-After')) || 2, 1), 10);
    status.textContent = `Сервер занят составлением других расписаний, повторяю через ${seconds} с…`;
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  }
}

// The week's controls are locked while a week is being made: the reply sets
// them to the week it brings, which would undo a choice made meanwhile.
function lockControls(locked) {
  busy = locked;
  for (const control of [generate, reproduce, seed, source, ...modeInputs]) control.disabled = locked;
}

// Asks for a week; withSeed is the seed to replay, or '' for a new one.
async function load(withSeed) {
  if (busy) return;
  lockControls(true);
  const params = { mode: chosenMode(), source: source.value };
  if (withSeed) params.seed = withSeed;
  if (weeksAsked) params.weeks = weeksAsked;
  status.textContent = 'Составляю расписание…';
  clearMessages('week');
  try {
    let reply;
    try {
      const response = await askWhileBusy(`/api/schedule/week?${new URLSearchParams(params)}`);
      reply = await response.json();
      if (!response.ok || typeof reply.Error === 'string') throw new Error(refusal(response.status, reply.Error));
    } catch (e) {
      throw e instanceof SyntaxError || e instanceof TypeError ? new Error('Сервер недоступен или прислал ответ, который не удалось прочитать') : e;
    }
    shown = { ...generatedOf(reply, new Date(), weeksAsked), source: params.source };
    opened = null;
    versions.setOpened(null);
    if (!shown.weeks) parity = 'odd';
    saveGenerated(shown);
    showControls(shown);
    syncAddress();
    render();
    const r = shown.report;
    if (shown.cut) showMessage(`Неделя составлена (номер ${shown.seed}), но не до конца. ${CUT_TEXT}`, 'warn', { key: 'week' });
    else showMessage(r && Number(r.Unplaced) > 0
      ? `Неделя составлена (номер ${shown.seed}), но ${r.Unplaced} из ${r.Required} пар не размещены — причины в отчёте справа`
      : `Неделя составлена (номер ${shown.seed}): размещены все пары`, r && Number(r.Unplaced) > 0 ? 'warn' : 'ok', { key: 'week' });
  } catch (e) {
    status.textContent = shown ? stampText(shown) : '';
    showError(e, { key: 'week' });
  } finally {
    lockControls(false);
  }
}

for (const [key, select] of Object.entries(selects)) {
  select.addEventListener('change', () => { filter[key] = select.value; syncAddress(); render(); });
}

generate.addEventListener('click', () => load(''));
reproduce.addEventListener('click', () => {
  const value = seed.value.trim();
  if (!/^\d{1,19}$/.test(value)) {
    markField(seed, value ? 'Номер недели — целое число без знаков, например 12345' : 'Введите номер недели, которую нужно повторить');
    return;
  }
  load(value);
});
// Another mode or source for the shown week: the same seed, so the two can be compared.
for (const input of [...modeInputs, source]) {
  input.addEventListener('change', () => { if (shown) load(shown.seed); });
}
for (const input of parityInputs) {
  input.addEventListener('change', () => { parity = input.value; syncAddress(); render(); });
}
print.addEventListener('click', () => window.print());
publishOpen.addEventListener('click', () => { if (shown && shown.version) publisher.open(shown.version.ID); });
absenceOpen.addEventListener('click', () => {
  if (!shown || !shown.version) return;
  absence.open(shown.version.ID, names(shown.weeks ? [...shown.weeks[0], ...shown.weeks[1]] : shown.week).teachers);
});
versionClose.addEventListener('click', closeVersion);

async function start() {
  const params = new URL(location.href).searchParams;
  for (const key of Object.keys(filter)) filter[key] = params.get(key) || '';
  parity = params.get('parity') === 'even' ? 'even' : 'odd';
  weeksAsked = ['1', '2'].includes(params.get('weeks')) ? params.get('weeks') : '';
  try {
    bells = new Map((await list('/api/bellschedule/')).map((b) => [b.ID, b]));
  } catch { bells = new Map(); }
  const versionsShown = versions.refresh();
  const saved = savedGenerated();
  const asked = { mode: params.get('mode'), source: params.get('source') || 'db', seed: params.get('seed') };
  const version = params.get('version');
  // The kept week answers the address when it is that seed's week in as many weeks as asked.
  const sameWeeks = saved && (!weeksAsked || weeksAsked === (saved.weeks ? '2' : '1'));
  if (version && /^\d{1,19}$/.test(version)) {
    render();
    try {
      await openVersion(version);
    } catch (e) {
      showError(e, { key: 'versions' });
    }
  } else if (asked.seed && !(saved && saved.seed === asked.seed && saved.mode === asked.mode && saved.source === asked.source && sameWeeks)) {
    // An address with a seed names a week: make it again.
    if (asked.mode in MODE_RU) for (const input of modeInputs) input.checked = input.value === asked.mode;
    if (asked.source === 'files') source.value = 'files';
    render();
    await load(asked.seed);
  } else {
    shown = saved;
    if (shown) {
      showControls(shown);
      if (!params.has('weeks')) weeksAsked = shown.weeksAsked;
    }
    render();
  }
  await versionsShown;
  document.body.setAttribute('data-ready', 'true');
}

start().catch(showError);
