// The teacher card's editor of the pairs a teacher cannot teach: a week grid of
// check boxes (rows pairs 1..11, columns Monday..Saturday; a ticked box = cannot
// teach), a whole-day box over each day, and a choice of the week it edits:
// odd, even or both (in "both" a box is ticked when both weeks have the pair,
// half-ticked when only one has it). Loaded with GET, saved with PUT of the
// whole set in its smallest form, then read back.
import { el, showMessage, clearMessages } from './dom.js';
import { request } from './api.js';
import { DAY_RU, DAY_SHORT } from './days.js';
import {
  AVAILABILITY_DAYS, AVAILABILITY_PAIRS, blockedOf, compactForm, stateOf, setPairs, copyBlocked, sameBlocked, emptyBlocked,
} from './availability.js';

const VIEW_RU = { both: 'обе недели', odd: 'нечётная неделя', even: 'чётная неделя' };
// The field a refusal names, in the service's words and the page's.
const FIELDS = [[/\bpairs?\b/i, 'пары'], [/\bday\b/i, 'день'], [/\bweek\b/i, 'неделя'], [/\bunavailable\b/i, 'список']];
const MESSAGE_KEY = 'availability';

const pathOf = (teacherId) => `/api/teacher/${encodeURIComponent(teacherId)}/availability`;

// A refusal in the words of the page, with the service's own text quoted.
function refusalText(error) {
  const said = error.serviceText ? ` Ответ сервера: «${error.serviceText}».` : '';
  if (error.status === 400) {
    const field = FIELDS.find(([pattern]) => pattern.test(error.serviceText || ''));
    return `Недоступность не сохранена: сервер не принял значение${field ? ` поля «${field[1]}»` : ''}.${said}`;
  }
  if (error.status === 404) return `Недоступность не сохранена: сервер не знает этого преподавателя.${said}`;
  return `Недоступность не сохранена. ${error.message}`;
}

// What the list says, one line per week: "обе недели: Пн — весь день; Ср — пары 3, 4".
function summaryOf(form) {
  const lines = ['both', 'odd', 'even'].map((week) => {
    const mine = form.Unavailable.filter((e) => e.Week === week);
    if (!mine.length) return null;
    return `${VIEW_RU[week]}: ${mine.map((e) => `${DAY_SHORT[e.Day]} — ${e.Pairs.length ? `пары ${e.Pairs.join(', ')}` : 'весь день'}`).join('; ')}`;
  }).filter(Boolean);
  return lines.length ? lines : ['Преподаватель может вести занятия в любую пару.'];
}

export function availabilityEditor(teacher) {
  let stored = emptyBlocked();
  let blocked = emptyBlocked();
  let view = 'both';
  let loaded = false;

  const section = el('section', { class: 'card', id: 'teacher-availability' },
    el('h2', {}, 'Когда преподаватель не может вести занятия'),
    el('p', { class: 'hint' }, 'Отмеченная клетка — пара, которую преподаватель вести не может; «весь день» отмечает день целиком. '
      + 'Выберите неделю: нечётную, чётную или обе сразу (в режиме «обе недели» отмечено то, что закрыто в обеих неделях, '
      + 'наполовину — то, что закрыто только в одной). Полный перебор не ставит преподавателю занятий в отмеченные пары.'));
  const views = Object.keys(VIEW_RU).map((v) => el('input', { type: 'radio', name: 'availability-week', value: v, id: `availability-week-${v}` }));
  views[0].checked = true;
  const viewSwitch = el('fieldset', { class: 'mode-switch parity-switch', id: 'availability-week' }, el('legend', {}, 'Неделя'),
    views.map((input) => el('label', { class: 'choice inline' }, input, VIEW_RU[input.value])));
  const dayBoxes = new Map(AVAILABILITY_DAYS.map((d) => [d, el('input', {
    type: 'checkbox', class: 'day-toggle', 'data-day': String(d), 'aria-label': `${DAY_RU[d]}: весь день`,
  })]));
  const boxes = new Map();
  const table = el('table', { class: 'week availability', 'data-table': 'availability' },
    el('thead', {}, el('tr', {}, el('th', { class: 'slot' }, 'Пара'), AVAILABILITY_DAYS.map((d) => el('th', { 'data-day': String(d) },
      DAY_SHORT[d], el('label', { class: 'whole-day' }, dayBoxes.get(d), 'весь день'))))),
    el('tbody', {}, AVAILABILITY_PAIRS.map((p) => el('tr', { 'data-pair': String(p) }, el('th', { class: 'slot' }, String(p)),
      AVAILABILITY_DAYS.map((d) => {
        const box = el('input', { type: 'checkbox', 'data-day': String(d), 'data-pair': String(p), 'aria-label': `${DAY_RU[d]}, ${p}-я пара` });
        boxes.set(`${d}/${p}`, box);
        return el('td', { 'data-day': String(d) }, box);
      })))));
  const save = el('button', { type: 'button', id: 'availability-save', disabled: true }, 'Сохранить');
  const reset = el('button', { type: 'button', class: 'secondary', id: 'availability-reset', disabled: true }, 'Отменить изменения');
  const state = el('span', { class: 'muted', id: 'availability-state' }, 'Загрузка…');
  const summary = el('ul', { class: 'compact-list', id: 'availability-summary' });
  section.append(viewSwitch, el('div', { class: 'table-wrap' }, table),
    el('div', { class: 'actions', style: 'margin-top:.6rem', 'data-needs': 'write' }, save, reset, state), summary);

  function paint() {
    for (const [key, box] of boxes) {
      const [d, p] = key.split('/').map(Number);
      const s = stateOf(blocked, view, d, p);
      box.checked = s === true;
      box.indeterminate = s === 'mixed';
      box.disabled = !loaded;
    }
    for (const [d, box] of dayBoxes) {
      const states = AVAILABILITY_PAIRS.map((p) => stateOf(blocked, view, d, p));
      box.checked = states.every((s) => s === true);
      box.indeterminate = !box.checked && states.some(Boolean);
      box.disabled = !loaded;
    }
    const changed = loaded && !sameBlocked(blocked, stored);
    save.disabled = !changed;
    reset.disabled = !changed;
    if (loaded) state.textContent = changed ? 'Есть несохранённые изменения' : 'Сохранено';
    summary.replaceChildren(...(loaded ? summaryOf(compactForm(blocked)) : []).map((line) => el('li', {}, line)));
  }

  function take(reply) {
    const { blocked: read, skipped } = blockedOf(reply);
    stored = read;
    blocked = copyBlocked(read);
    loaded = true;
    paint();
    if (skipped) showMessage(`Недоступность: ${skipped} записей сервера вне дней понедельник–суббота или пар 1–11 не показаны`, 'warn', { key: MESSAGE_KEY });
  }

  async function load() {
    try {
      take(await request(pathOf(teacher.ID)));
    } catch (e) {
      loaded = false;
      paint();
      const said = e.serviceText ? ` (ответ сервера: «${e.serviceText}»)` : '';
      state.textContent = `Недоступность не загружена: ${e.message}${said}`;
      state.className = 'field-error';
    }
  }

  for (const input of views) input.addEventListener('change', () => { view = input.value; paint(); });
  for (const [key, box] of boxes) {
    const [d, p] = key.split('/').map(Number);
    box.addEventListener('change', () => { setPairs(blocked, view, d, [p], box.checked); paint(); });
  }
  for (const [d, box] of dayBoxes) {
    box.addEventListener('change', () => { setPairs(blocked, view, d, AVAILABILITY_PAIRS, box.checked); paint(); });
  }
  reset.addEventListener('click', () => { blocked = copyBlocked(stored); paint(); clearMessages(MESSAGE_KEY); });
  save.addEventListener('click', async () => {
    save.disabled = true;
    state.textContent = 'Сохраняю…';
    try {
      await request(pathOf(teacher.ID), { method: 'PUT', body: compactForm(blocked) });
      const sent = copyBlocked(blocked);
      take(await request(pathOf(teacher.ID)));
      // Read back: what the service keeps is shown, and a difference is said.
      if (!sameBlocked(stored, sent)) {
        showMessage('Сервер ответил, что сохранил недоступность, но хранит не то, что отправлено: показано то, что в базе', 'error', { key: MESSAGE_KEY });
      } else {
        showMessage('Недоступность преподавателя сохранена', 'ok', { key: MESSAGE_KEY });
      }
    } catch (e) {
      showMessage(refusalText(e), 'error', { key: MESSAGE_KEY, link: e.link });
      paint();
      state.textContent = 'Не сохранено';
    }
  });

  paint();
  return { section, loaded: load() };
}
