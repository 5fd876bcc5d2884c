// The API reference: every route with its methods, body and reply, and a
// "Выполнить" button that sends a GET and shows the raw reply.
import { el } from './dom.js';
import { getToken } from './api.js';

const R = {
  attestation: '{"ID":1,"Name":"Экзамен","Shortname":"Э"}',
  building: '{"ID":1,"Address":"ул. Ленина, 1"}',
  classroom: '{"ID":7,"Placequantity":30,"Iscomputer":true,"IDBuilding":2,"Name":"214"}',
  cycle: '{"ID":1,"Name":"Профессиональный цикл","Shortname":"П"}',
  group: '{"ID":1,"IDSpecialty":1,"Year":2024,"IDTeacher":3,"Groupnumber":"ИС-21","Studentsquantity":25}',
  lesson: '{"ID":1,"Timestart":"08:30","Timeend":"10:00"}',
  module: '{"ID":1,"Name":"Разработка модулей ПО","Shortname":"ПМ.01","IDCycle":1}',
  schedule: '{"ID":1,"IsShort":false,"IDGroup":1,"IsEvenWeek":false,"Weekday":"monday"}',
  scheduleofgroup: '{"ID":1,"IDSubject":4,"IDGroup":1,"IDSchedule":1,"IDLessonnumber":2,"IDClassroom":7}',
  semester: '{"ID":1,"Weeksquantity":18}',
  specialty: '{"ID":1,"Code":"09.02.07","Name":"Информационные системы и программирование","IDDuration":1}',
  studyplan: '{"ID":1,"IDSpecialty":1}',
  subject: '{"ID":1,"Name":"Математика","Shortname":"Мат","ID_professionalmodule":0,"IDStype":1}',
  subjectofplan: '{"ID":1,"IDPlan":1,"IDSubject":1,"Hoursquantitytotal":72}',
  subjecttype: '{"ID":1,"Name":"Практическая"}',
  teacher: '{"ID":1,"Name":"Иванова","IDClassroom":7,"Surname":"Анна","Patronymic":"Петровна"}',
};

// [title, resource, record, options]
const RESOURCES = [
  ['Преподаватели', 'teacher', R.teacher, { create: 'added new teacher', update: 'updated teacher', errors: 'error add new teacher / error update teacher' }],
  ['Аудитории', 'classroom', R.classroom, { create: 'added new classroom', update: 'Successfully updated Classroom', errors: 'error add new classroom / error update Classroom' }],
  ['Группы', 'group', R.group, { create: 'added new Group', update: 'updated Group', errors: 'error add new Group / error update Group' }],
  ['Специальности', 'specialty', R.specialty, { create: 'added new Specialty', update: 'updated specialty', errors: 'error add new Specialty / error update specialty' }],
  ['Дисциплины', 'subject', R.subject, { create: 'added new Subject', update: 'updated subject', errors: 'error add new Subject / error update subject; нет записи — error getting subject' }],
  ['Типы дисциплин', 'subjecttype', R.subjecttype, { create: 'added new Subjecttype', update: 'updated subjecttype', errors: 'error add new Subjecttype / error update subjecttype' }],
  ['Формы аттестации', 'attestation', R.attestation, { create: null, update: 'updated Attestation', errors: 'error update Attestation' }],
  ['Семестры', 'semester', R.semester, { create: null, update: null }],
  ['Учебные планы', 'studyplan', R.studyplan, { create: 'added new StudyPlan', update: 'updated StudyPlan', errors: 'error add new StudyPlan / error update StudyPlan' }],
  ['Дисциплины планов', 'subjectofplan', R.subjectofplan, { create: 'added new Subjectofplan', update: 'updated Subjectofplan', errors: 'error add new Subjectofplan / error update Subjectofplan' }],
  ['Расписание звонков', 'bellschedule', R.lesson, { create: 'added new Lesson', update: 'updated Lesson', errors: 'error add new Lesson / error update Lesson' }],
  ['Профессиональные модули', 'module', R.module, { create: 'added new cycle', update: 'updated module', errors: 'error add new cycle / error update module; нет записи — error getting teacher' }],
  ['Циклы', 'cycle', R.cycle, { create: 'added new cycle', update: 'updated cycle', errors: 'error add new cycle / error update cycle; нет записи — error getting teacher' }],
  ['Занятия групп', 'groupschedule', R.scheduleofgroup, { create: 'added new ScheduleOfGroup', update: 'updated ScheduleOfGroup', errors: 'error add new ScheduleOfGroup / error update ScheduleOfGroup' }],
];

function routesOf([title, resource, record, o]) {
  const base = `/api/${resource}/`;
  const routes = [
    { group: title, method: 'GET', path: base, body: '—', reply: `список: [${record}, …]` },
    { group: title, method: 'GET', path: `${base}1`, body: '—', reply: `запись: ${record}`, note: 'номер записи в конце пути; неверный номер — {"Error":"strconv error"}' },
  ];
  if (o.create) routes.push({ group: title, method: 'POST', path: base, body: record.replace(/"ID":\d+,/, ''), reply: `{"Result":"${o.create}"}`, note: o.errors ? `Ошибки: ${o.errors}` : undefined });
  if (o.update !== undefined && o.update !== null) routes.push({ group: title, method: 'PATCH', path: base, body: record, reply: `{"Result":"${o.update}"}`, note: 'строку выбирает поле ID тела; пустые поля не меняются; метод UPDATE работает так же, как PATCH' });
  return routes;
}

const ROUTES = [
  ...RESOURCES.flatMap(routesOf),
  { group: 'Корпуса', method: 'GET', path: '/api/building/', body: '—', reply: `список: [${R.building}, …]` },
  { group: 'Корпуса', method: 'GET', path: '/api/building/1', body: '—', reply: `запись: ${R.building} (нет такой — ID 0)` },
  { group: 'Поиск', method: 'GET', path: '/api/classroom/computer', body: '—', reply: 'список компьютерных аудиторий' },
  { group: 'Поиск', method: 'GET', path: '/api/classroom/lecture', body: '—', reply: 'список аудиторий без компьютеров' },
  { group: 'Поиск', method: 'GET', path: '/api/classroom/name/214', body: '—', reply: `первая аудитория с этим названием: ${R.classroom}` },
  { group: 'Поиск', method: 'GET', path: '/api/group/specialty/1', body: '—', reply: 'список групп специальности или null, если их нет' },
  { group: 'Поиск', method: 'GET', path: '/api/semester/weeks/18', body: '—', reply: 'список семестров с таким числом недель' },
  { group: 'Поиск', method: 'GET', path: '/api/subject/module/1', body: '—', reply: 'список дисциплин модуля' },
  { group: 'Занятия групп', method: 'GET', path: '/api/groupschedule/day/monday', body: '—', reply: `дни расписания групп: [${R.schedule}, …]`, note: 'monday … saturday; другое — {"Error":"undefined day error"}' },
  { group: 'Расписание', method: 'GET', path: '/api/schedule/generate', body: '—', reply: 'неделя: [понедельник, …, воскресенье], день — null или [{"Day":1,"Group":"ИС-21","Table":[11 × {"Subject":["",""],"Teacher":["",""],"Cabinet":["",""]}]}]', note: 'составляется заново при каждом запросе по input/groups.json и input/teachers.json' },
  { group: 'Нагрузка', method: 'GET', path: '/api/load/group/1', body: '—', reply: `дисциплины группы: [{"ID":1,"IDSubject":1,"IDGroup":1,"IDTeacher":1,"IDSemester":1,"IDAttestation":3,"Hoursquantity":32}, …]`, note: 'только GET; неверный номер — {"Error":"strconv error"}' },
  { group: 'Нагрузка', method: 'GET', path: '/api/load/teacher/1', body: '—', reply: 'дисциплины преподавателя в группах, в том же виде' },
  { group: 'Версии расписания', method: 'POST', path: '/api/schedule/versions', body: '{"Mode":"complete","Source":"db","Seed":7,"Weeks":2,"Note":"…"} (всё необязательно)', reply: '201 и запись версии: {"ID","Parent","Created","Author","Note","Mode","Source","Seed","Required","Placed","Published","Stale"}' },
  { group: 'Версии расписания', method: 'GET', path: '/api/schedule/versions', body: '—', reply: 'список версий, новые первыми (записи без недель)' },
  { group: 'Версии расписания', method: 'GET', path: '/api/schedule/versions/1', body: '—', reply: 'версия с "Week", "Weeks", "Pins" и "Report"', note: 'нет такой — 404' },
  { group: 'Версии расписания', method: 'GET', path: '/api/schedule/versions/1/workbook', body: '—', reply: 'книга XLSX версии' },
  { group: 'Версии расписания', method: 'GET', path: '/api/schedule/versions/1/diff/2', body: '—', reply: '{"Moved":[{"From","To"}],"Added":[…],"Removed":[…]}' },
  { group: 'Версии расписания', method: 'POST', path: '/api/schedule/versions/1/edits', body: '{"Edits":[{"Op":"move","Group":"ИС-21","Half":"ALL","Week":"odd","Day":1,"Pair":2,"To":{"Day":3,"Pair":1}}],"Force":false}', reply: '201 и новая версия', note: 'нарушение правил — 409 {"Error":"conflicts","Conflicts":[{"Kind","Text","Free"}]}; нет занятия по адресу — 400' },
  { group: 'Версии расписания', method: 'POST', path: '/api/schedule/versions/1/replan', body: '{"Absent":[{"Teacher":3,"Week":"both","Days":[2],"Pairs":[]}],"Seed":1}', reply: '201 и новая версия с "Moved", "Unplaced" и "Diff"' },
  { group: 'Версии расписания', method: 'POST', path: '/api/schedule/versions/1/publish', body: '{"TermStart":"2026-09-07","Holidays":["2026-11-04"],"Force":false}', reply: '201: версия стала расписанием колледжа (дни групп записаны заново)', note: 'не понедельник — 400; каталог изменился — 409; роль «администратор»' },
  { group: 'Версии расписания', method: 'GET', path: '/api/schedule/published', body: '—', reply: 'действующая версия с "TermStart", "TermWeeks", "Holidays", "PublishedAt", "PublishedBy"', note: 'ничего не опубликовано — 404' },
  { group: 'Журнал и права', method: 'GET', path: '/api/audit?table=teacher&limit=50', body: '—', reply: '{"Records":[{"ID","Time","Author","Table","Row","Before","After","Request","Undoes"}],"Next":N}', note: 'роль «администратор»' },
  { group: 'Журнал и права', method: 'POST', path: '/api/audit/1/undo', body: '—', reply: 'строка возвращена к прежним значениям', note: 'строку меняли позже — 409; роль «администратор»' },
  { group: 'Журнал и права', method: 'GET', path: '/api/role', body: '—', reply: '{"Rule":"writes","Name":"office","Role":"editor"}: что разрешено предъявленному токену' },
  { group: 'Календарь', method: 'GET', path: '/api/ical/group/1.ics', body: '—', reply: 'опубликованное расписание группы в формате iCalendar (text/calendar): по событию на занятие, повторяется каждую неделю или через неделю до конца семестра', note: 'нет опубликованного расписания или такой группы — 404' },
  { group: 'Календарь', method: 'GET', path: '/api/ical/teacher/1.ics', body: '—', reply: 'то же для преподавателя: все его занятия во всех группах' },
  { group: 'Данные генератора', method: 'GET', path: '/api/getteachers', body: '—', reply: '[{"name":"Иванова А.П.","cabinets":[{"name":"214","is_computer":true}]}, …]' },
  { group: 'Данные генератора', method: 'GET', path: '/api/getgroups/', body: '—', reply: '[{"Name":"…","Teacher":"…","Teacher2":"","IsComputer":false,"SaveWeek":2,"Theory":…,"Practice":{"A":…,"B":…},"WeekLessons":{"A":…,"B":…}}, …]' },
  { group: 'Служебные', method: 'GET', path: '/api/modelsDownload', body: '—', reply: 'файл models.txt с описанием моделей (скачивание)' },
  { group: 'Служебные', method: 'GET', path: '/api/logs', body: '—', reply: 'пустой ответ; проверяет токен (итог — в консоли сервера)' },
];

function pretty(text) {
  try { return JSON.stringify(JSON.parse(text), null, 2); } catch { return text; }
}

function tryIt(route) {
  const input = el('input', { type: 'text', value: route.path, 'aria-label': 'Путь запроса' });
  const button = el('button', { type: 'button', class: 'small' }, 'Выполнить');
  const out = el('pre', { class: 'reply', hidden: true });
  button.addEventListener('click', async () => {
    button.disabled = true;
    out.hidden = false;
    out.textContent = '…';
    try {
      const headers = {};
      const token = getToken();
      if (token) headers.Authorization = `Bearer ${token}`;
      const response = await fetch(input.value, { headers });
      const text = await response.text();
      out.textContent = `${response.status} ${response.statusText}  ${response.headers.get('content-type') || ''}\n\n${text ? pretty(text) : '(пустой ответ)'}`;
    } catch (e) {
      out.textContent = `Запрос не выполнен: ${e}`;
    } finally {
      button.disabled = false;
    }
  });
  return [el('div', { class: 'try' }, input, button), out];
}

function routeView(route) {
  return el('div', { class: 'route', 'data-method': route.method, 'data-path': route.path },
    el('div', {}, el('span', { class: `method ${route.method}` }, route.method), el('code', {}, route.path)),
    el('div', { class: 'hint' }, 'Тело: ', el('code', {}, route.body)),
    el('div', { class: 'hint' }, 'Ответ: ', el('code', {}, route.reply)),
    route.note ? el('div', { class: 'hint' }, route.note) : null,
    route.method === 'GET' ? tryIt(route) : null);
}

const container = document.getElementById('routes');
const groups = [...new Set(ROUTES.map((r) => r.group))];
for (const group of groups) {
  container.append(el('section', { class: 'card', 'data-group': group },
    el('h2', {}, group), ROUTES.filter((r) => r.group === group).map(routeView)));
}

document.getElementById('route-filter').addEventListener('input', (e) => {
  const needle = e.target.value.trim().toLowerCase();
  for (const node of container.querySelectorAll('.route')) {
    node.hidden = Boolean(needle) && !node.textContent.toLowerCase().includes(needle);
  }
  for (const section of container.querySelectorAll('section')) {
    section.hidden = ![...section.querySelectorAll('.route')].some((r) => !r.hidden);
  }
});
document.body.setAttribute('data-ready', 'true');
