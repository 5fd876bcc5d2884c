// The service's reply texts in the words of the pages. The service's texts are
// fixed by its other callers; the pages translate every text they know and show
// the raw text only for one they do not know.

// What a record kind is called: [nominative, gender (m, f, n), genitive].
const NOUNS = {
  teacher: ['Преподаватель', 'm', 'преподавателя'],
  classroom: ['Аудитория', 'f', 'аудитории'],
  group: ['Группа', 'f', 'группы'],
  specialty: ['Специальность', 'f', 'специальности'],
  studyplan: ['Учебный план', 'm', 'учебного плана'],
  subject: ['Дисциплина', 'f', 'дисциплины'],
  subjectofplan: ['Дисциплина учебного плана', 'f', 'дисциплины учебного плана'],
  subjecttype: ['Тип дисциплины', 'm', 'типа дисциплины'],
  lesson: ['Пара', 'f', 'пары'],
  attestation: ['Форма аттестации', 'f', 'формы аттестации'],
  scheduleofgroup: ['Занятие', 'n', 'занятия'],
  module: ['Профессиональный модуль', 'm', 'профессионального модуля'],
  cycle: ['Цикл', 'm', 'цикла'],
  // The module and the cycle endpoints both answer a creation with the cycle's texts.
  cycleOrModule: ['Запись', 'f', 'записи'],
};

const ending = (gender) => ({ m: '', f: 'а', n: 'о' }[gender]);
const WHY = 'сервер не принял данные или не смог записать их в базу';

// [word of "added new …" and "error add new …", its noun,
//  update result text, word of "error update …", its noun]
const WRITES = [
  ['teacher', 'teacher', 'updated teacher', 'teacher', 'teacher'],
  ['classroom', 'classroom', 'Successfully updated Classroom', 'Classroom', 'classroom'],
  ['Group', 'group', 'updated Group', 'Group', 'group'],
  ['Specialty', 'specialty', 'updated specialty', 'specialty', 'specialty'],
  ['StudyPlan', 'studyplan', 'updated StudyPlan', 'StudyPlan', 'studyplan'],
  ['Subject', 'subject', 'updated subject', 'subject', 'subject'],
  ['Subjectofplan', 'subjectofplan', 'updated Subjectofplan', 'Subjectofplan', 'subjectofplan'],
  ['Subjecttype', 'subjecttype', 'updated subjecttype', 'subjecttype', 'subjecttype'],
  ['Lesson', 'lesson', 'updated Lesson', 'Lesson', 'lesson'],
  ['ScheduleOfGroup', 'scheduleofgroup', 'updated ScheduleOfGroup', 'ScheduleOfGroup', 'scheduleofgroup'],
  [null, null, 'updated Attestation', 'Attestation', 'attestation'],
  ['cycle', 'cycleOrModule', 'updated cycle', 'cycle', 'cycle'],
  [null, null, 'updated module', 'module', 'module'],
];

const KNOWN = new Map();
for (const [added, addNoun, updateResult, updateError, updateNoun] of WRITES) {
  if (added) {
    const [nominative, gender] = NOUNS[addNoun];
    KNOWN.set(`added new ${added}`, `${nominative} добавлен${ending(gender)}`);
    KNOWN.set(`error add new ${added}`, `${nominative} не добавлен${ending(gender)}: ${WHY}`);
  }
  const genitive = NOUNS[updateNoun][2];
  KNOWN.set(updateResult, `Изменения ${genitive} сохранены`);
  KNOWN.set(`error update ${updateError}`, `Изменения ${genitive} не сохранены: ${WHY}`);
}

for (const [text, words] of [
  ['strconv error', 'Неверный номер записи'],
  ['error getting subject', 'Дисциплина не найдена'],
  ['error getting teacher', 'Запись не найдена'],
  ['This method is not supported', 'Такое действие для этой записи не поддерживается'],
  ['It is not GET method', 'Такое действие для этой записи не поддерживается'],
  ['undefined day error', 'Неизвестный день недели'],
  ['database error', 'База данных не ответила: данные не прочитаны и не записаны, повторите позже'],
  ['unknown load', 'Неизвестный вид нагрузки'],
  ['unauthorized', 'Сервер не разрешил запись: нужен действующий токен доступа. Сохраните его на странице «Вход».'],
  ['forbidden', 'Сервер не разрешил это действие: роль вашего токена доступа не даёт такого права.'],
]) KNOWN.set(text, words);

export function nounOf(resource) {
  return NOUNS[resource === 'bellschedule' ? 'lesson' : resource === 'groupschedule' ? 'scheduleofgroup' : resource]
    || ['Запись', 'f', 'записи'];
}

export function isKnown(text) {
  return KNOWN.has(text);
}

// A known text in Russian; an unknown one quoted as the service sent it.
export function translate(text, kind = 'result') {
  const known = KNOWN.get(text);
  if (known) return known;
  return kind === 'error' ? `Ошибка сервера: «${text}»` : `Ответ сервера: «${text}»`;
}

// A request refused for want of a valid token: a write, or a read where reads need one too.
// A listed token whose role does not allow the action (status 403).
export function forbiddenText(write = true) {
  const what = write ? 'это изменение' : 'этот просмотр';
  return `Сервер не разрешил ${what}: роль вашего токена доступа не даёт такого права. `
    + 'Запись требует роли «редактор», публикация, журнал изменений и отмена — роли «администратор».';
}

export function unauthorizedText(hasToken, write = true) {
  const what = write ? 'запись' : 'чтение данных';
  return hasToken
    ? `Сервер не разрешил ${what}: сохранённый токен доступа не принят. Сохраните действующий токен на странице «Вход».`
    : `Сервер не разрешил ${what}: нужен токен доступа. Сохраните токен на странице «Вход».`;
}
