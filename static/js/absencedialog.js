// A teacher's absence: who, which week, which days (and pairs, else the whole
// day). The service re-plans the opened version around it into a new version,
// which the page then shows with its changes marked, before anyone publishes it.
import { el } from './dom.js';
import { PARITY_RU } from './week.js';
import { DAY_RU } from './days.js';
import { call, errorText, unexpected, VERSIONS } from './versionsapi.js';

const DAYS = [1, 2, 3, 4, 5, 6];
const PAIRS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11];
const WEEKS = { both: 'обе недели', odd: PARITY_RU.odd, even: PARITY_RU.even };

// The body of the re-plan request for what the dialog holds, or { problem }.
export function absenceRequest({ teacher, week, days, pairs, seed }) {
  if (!teacher) return { problem: 'Выберите преподавателя' };
  if (!days.length) return { problem: 'Отметьте хотя бы один день' };
  const seedText = String(seed || '').trim();
  if (seedText && !/^\d{1,19}$/.test(seedText)) return { problem: 'Номер — целое число без знаков' };
  const body = { Absent: [{ Teacher: teacher, Week: week, Days: [...days].sort((a, b) => a - b), Pairs: [...pairs].sort((a, b) => a - b) }] };
  if (seedText) body.Seed = Number(seedText);
  return { body };
}

// replanned(reply) gets the new version with its "Diff" and "Unplaced".
export function absenceDialog({ replanned, onWait }) {
  const teacher = el('select', { id: 'absence-teacher', name: 'teacher' });
  const week = el('select', { id: 'absence-week', name: 'week' },
    Object.entries(WEEKS).map(([value, text]) => el('option', { value }, text)));
  const tick = (kind, n, text) => el('label', { class: 'choice inline' },
    el('input', { type: 'checkbox', id: `absence-${kind}-${n}`, 'data-n': String(n), class: `absence-${kind}` }), text);
  const days = el('fieldset', { class: 'mode-switch ticks' }, el('legend', {}, 'Дни'), DAYS.map((d) => tick('day', d, DAY_RU[d])));
  const pairs = el('fieldset', { class: 'mode-switch ticks' }, el('legend', {}, 'Пары (не отмечено — весь день)'),
    PAIRS.map((p) => tick('pair', p, String(p))));
  const seed = el('input', { id: 'absence-seed', name: 'seed', inputmode: 'numeric', maxlength: '19', autocomplete: 'off' });
  const problem = el('p', { class: 'panel-error', id: 'absence-problem', role: 'alert', hidden: true });
  const send = el('button', { type: 'button', id: 'absence-send' }, 'Пересоставить');
  const cancel = el('button', { type: 'button', class: 'secondary', id: 'absence-cancel' }, 'Отмена');
  const title = el('h2', {}, 'Отсутствие преподавателя');
  const dialog = el('dialog', { id: 'absence-dialog', class: 'card dialog' }, title,
    el('p', { class: 'hint' }, 'Сервер составит новую версию: закреплённые занятия останутся на местах, у преподавателя не будет пар в эти дни, '
      + 'остальное изменится как можно меньше. Изменения будут отмечены в сетке; опубликовать новую версию можно после проверки.'),
    el('div', { class: 'filters' }, el('label', { class: 'field' }, 'Преподаватель', teacher), el('label', { class: 'field' }, 'Неделя', week),
      el('label', { class: 'field' }, 'Номер (необязательно)', seed)),
    days, pairs, problem, el('div', { class: 'actions' }, send, cancel));
  let version = null;

  const say = (text) => { problem.textContent = text; problem.hidden = !text; };
  const ticked = (box) => [...box.querySelectorAll('input:checked')].map((i) => Number(i.dataset.n));

  send.addEventListener('click', async () => {
    const { body, problem: wrong } = absenceRequest({
      teacher: teacher.value, week: week.value, days: ticked(days), pairs: ticked(pairs), seed: seed.value,
    });
    if (wrong) { say(wrong); return; }
    say('');
    send.disabled = true;
    send.textContent = 'Пересоставляю…';
    try {
      const reply = await call(`${VERSIONS}/${version}/replan`, { method: 'POST', body, onWait });
      if (reply.status === 201 || reply.status === 200) {
        dialog.close();
        replanned(reply.body || {}, body.Absent[0]);
        return;
      }
      if (reply.status === 400) { say(`Сервер не принял данные: ${errorText(reply) || 'неверное значение'}`); return; }
      say(unexpected('Версия не пересоставлена', reply).message);
    } catch (e) {
      say(e.message);
    } finally {
      send.disabled = false;
      send.textContent = 'Пересоставить';
    }
  });
  cancel.addEventListener('click', () => dialog.close());

  return {
    element: dialog,
    // id: the version to re-plan; teachers: the names its weeks use.
    open(id, teachers) {
      version = id;
      title.textContent = `Отсутствие преподавателя: пересоставить версию №${id}`;
      const chosen = teacher.value;
      teacher.replaceChildren(el('option', { value: '' }, '— выберите —'), ...teachers.map((t) => el('option', { value: t }, t)));
      teacher.value = teachers.includes(chosen) ? chosen : '';
      say('');
      dialog.showModal();
    },
  };
}
