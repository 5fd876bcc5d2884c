// The teaching load of a group or a teacher, read from the subjects of the groups
// in the database (/api/load/…): subject, teacher, term, hours, and the lessons
// per week and per term that the hours make. A lesson (пара) is two academic
// hours; per week is the term's hours over its weeks, halved. The generator's
// export rounds that down; the card shows it exact, so 1.5 is not read as 1.
import { el } from './dom.js';
import { list } from './api.js';
import { refLabel } from './form.js';

const number = (x) => (x === null || !Number.isFinite(x) ? '—' : x.toLocaleString('ru-RU', { maximumFractionDigits: 1 }));

// One row of the load with everything the tables show.
function loadRow(row, refs) {
  const semester = refs.semester.items.find((s) => s.ID === row.IDSemester);
  const weeks = semester ? semester.Weeksquantity : 0;
  const hours = Number(row.Hoursquantity) || 0;
  return {
    row,
    subject: refLabel(refs, 'subject', row.IDSubject) || '—',
    teacher: refs.teacher.items.find((t) => t.ID === row.IDTeacher) || null,
    group: refs.group ? refs.group.items.find((g) => g.ID === row.IDGroup) || null : null,
    semester: semester ? `№${semester.ID}, ${weeks} нед.` : '—',
    attestation: refs.attestation.items.find((a) => a.ID === row.IDAttestation)?.Name || '—',
    hours,
    perWeek: weeks ? hours / weeks / 2 : null,
    perTerm: hours / 2,
  };
}

// The hours the study plan of the group's specialty gives a subject in total.
function planHours(refs, group, subjectId) {
  const plans = refs.studyplan.items.filter((p) => p.IDSpecialty === group.IDSpecialty).map((p) => p.ID);
  const rows = refs.subjectofplan.items.filter((r) => plans.includes(r.IDPlan) && r.IDSubject === subjectId);
  return rows.length ? rows.reduce((sum, r) => sum + Number(r.Hoursquantitytotal), 0) : null;
}

function sum(rows, key) {
  return rows.reduce((s, r) => (r[key] === null ? s : s + r[key]), 0);
}

// Totals are per term: lessons of different terms never fall in the same week.
function totals(rows, columns) {
  const terms = [...new Set(rows.map((r) => r.row.IDSemester))].sort((a, b) => a - b);
  return terms.map((term) => {
    const mine = rows.filter((r) => r.row.IDSemester === term);
    const title = terms.length > 1 ? `Итого, семестр ${mine[0].semester}` : 'Итого';
    return el('tr', { 'data-semester': String(term) }, columns.map((c, i) => el(i ? 'td' : 'th', { 'data-key': c.key, class: c.numeric ? 'num' : null },
      i === 0 ? title : c.total ? number(sum(mine, c.key)) : '')));
  });
}

function loadTable(name, columns, rows, emptyText) {
  return el('div', { class: 'table-wrap' }, el('table', { class: 'data load', 'data-table': name },
    el('thead', {}, el('tr', {}, columns.map((c) => el('th', { scope: 'col', class: c.numeric ? 'num' : null }, c.label)))),
    el('tbody', {}, rows.length ? rows.map((r) => el('tr', { 'data-id': String(r.row.ID), 'data-subject': String(r.row.IDSubject) },
      columns.map((c) => el('td', { 'data-key': c.key, class: c.numeric ? 'num' : null }, c.cell(r)))))
      : el('tr', {}, el('td', { class: 'empty', colspan: String(columns.length) }, emptyText))),
    rows.length ? el('tfoot', {}, totals(rows, columns)) : null));
}

const teacherCell = (refs) => (r) => (r.teacher
  ? el('a', { href: `/teachercard/?id=${r.teacher.ID}` }, refs.teacher.label(r.teacher))
  : r.row.IDTeacher ? `№${r.row.IDTeacher} (нет в справочнике)` : 'не назначен');

const HINT = 'Пара — два академических часа. Пар в неделю — часы семестра, делённые на его недели и на два.';

// The load of one group: subject → teacher → lessons per week and per term.
export async function groupLoad(group, refs) {
  const section = el('section', { class: 'card', id: 'group-load' }, el('h2', {}, 'Нагрузка группы'), el('p', { class: 'hint' }, HINT));
  const rows = (await list(`/api/load/group/${group.ID}`)).map((r) => loadRow(r, refs))
    .sort((a, b) => a.subject.localeCompare(b.subject, 'ru'));
  for (const r of rows) r.plan = planHours(refs, group, r.row.IDSubject);
  section.append(loadTable('group-load', [
    { key: 'subject', label: 'Дисциплина', cell: (r) => r.subject },
    { key: 'teacher', label: 'Преподаватель', cell: teacherCell(refs) },
    { key: 'semester', label: 'Семестр', cell: (r) => r.semester },
    { key: 'attestation', label: 'Аттестация', cell: (r) => r.attestation },
    { key: 'hours', label: 'Часов в семестре', numeric: true, total: true, cell: (r) => number(r.hours) },
    { key: 'perWeek', label: 'Пар в неделю', numeric: true, total: true, cell: (r) => number(r.perWeek) },
    { key: 'perTerm', label: 'Пар за семестр', numeric: true, total: true, cell: (r) => number(r.perTerm) },
    { key: 'plan', label: 'По плану, часов всего', numeric: true, cell: (r) => number(r.plan) },
  ], rows, 'Группе не назначено ни одной дисциплины'));
  return section;
}

// The load of one teacher: group → subject → lessons per week and per term.
export async function teacherLoad(teacher, refs) {
  const section = el('section', { class: 'card', id: 'teacher-load' }, el('h2', {}, 'Нагрузка преподавателя'), el('p', { class: 'hint' }, HINT));
  const rows = (await list(`/api/load/teacher/${teacher.ID}`)).map((r) => loadRow(r, refs));
  for (const r of rows) r.groupName = r.group ? refs.group.label(r.group) : `№${r.row.IDGroup}`;
  rows.sort((a, b) => a.row.IDSemester - b.row.IDSemester
    || a.groupName.localeCompare(b.groupName, 'ru', { numeric: true }) || a.subject.localeCompare(b.subject, 'ru'));
  section.append(loadTable('teacher-load', [
    { key: 'group', label: 'Группа', cell: (r) => (r.group ? el('a', { href: `/groupcard/?id=${r.group.ID}` }, r.groupName) : r.groupName) },
    { key: 'subject', label: 'Дисциплина', cell: (r) => r.subject },
    { key: 'semester', label: 'Семестр', cell: (r) => r.semester },
    { key: 'attestation', label: 'Аттестация', cell: (r) => r.attestation },
    { key: 'hours', label: 'Часов в семестре', numeric: true, total: true, cell: (r) => number(r.hours) },
    { key: 'perWeek', label: 'Пар в неделю', numeric: true, total: true, cell: (r) => number(r.perWeek) },
    { key: 'perTerm', label: 'Пар за семестр', numeric: true, total: true, cell: (r) => number(r.perTerm) },
  ], rows, 'У преподавателя нет дисциплин'));
  return section;
}
