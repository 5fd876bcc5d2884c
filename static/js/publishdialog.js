// Publishing a version: the term's first Monday and the holidays, the service's
// refusal of a stale version said with what changed, and publishing it anyway.
import { el, showMessage } from './dom.js';
import { call, errorText, unexpected, VERSIONS } from './versionsapi.js';
import { isMonday, holidaysOf, dateText } from './versionlessons.js';

// The next Monday from today (or today, a Monday): the usual term start asked.
function nextMonday(now = new Date()) {
  const d = new Date(Date.UTC(now.getFullYear(), now.getMonth(), now.getDate()));
  d.setUTCDate(d.getUTCDate() + ((8 - d.getUTCDay()) % 7));
  return d.toISOString().slice(0, 10);
}

// published(record) runs after the service took the publication.
export function publishDialog({ published }) {
  const start = el('input', { type: 'date', id: 'term-start', name: 'term-start', required: true });
  const holidays = el('textarea', { id: 'holidays', name: 'holidays', rows: '2', placeholder: '2026-11-04, 2027-01-07' });
  const problem = el('p', { class: 'panel-error', id: 'publish-problem', role: 'alert', hidden: true });
  const send = el('button', { type: 'button', id: 'publish-send' }, 'Опубликовать');
  const force = el('button', { type: 'button', class: 'secondary', id: 'publish-force', hidden: true }, 'Опубликовать всё равно');
  const cancel = el('button', { type: 'button', class: 'secondary', id: 'publish-cancel' }, 'Отмена');
  const title = el('h2', {}, 'Опубликовать версию');
  const dialog = el('dialog', { id: 'publish-dialog', class: 'card dialog' }, title,
    el('p', { class: 'hint' }, 'Опубликованная версия становится расписанием колледжа: её занятия записываются в расписание групп по дням, '
      + 'карточки групп и преподавателей показывают её. Семестр начинается с понедельника нечётной недели.'),
    el('label', { class: 'field' }, 'Первый понедельник семестра', start),
    el('label', { class: 'field' }, 'Праздничные дни (даты через запятую, необязательно)', holidays),
    problem, el('div', { class: 'actions' }, send, force, cancel));
  let version = null;

  const say = (text) => { problem.textContent = text; problem.hidden = !text; };

  async function publish(withForce) {
    const { dates, bad } = holidaysOf(holidays.value);
    if (!isMonday(start.value)) {
      say(start.value ? `${dateText(start.value)} — не понедельник: семестр начинается с понедельника` : 'Укажите первый понедельник семестра');
      return;
    }
    if (bad.length) { say(`Не дата: ${bad.join(', ')} (нужно ГГГГ-ММ-ДД)`); return; }
    say('');
    for (const b of [send, force]) b.disabled = true;
    try {
      const reply = await call(`${VERSIONS}/${version}/publish`, {
        method: 'POST', body: { TermStart: start.value, Force: withForce, Holidays: dates },
      });
      if (reply.status === 200 || reply.status === 201) {
        dialog.close();
        showMessage(`Версия №${version} опубликована, семестр с ${dateText(start.value)}`, 'ok', { key: 'publish' });
        published(reply.body);
        return;
      }
      if (reply.status === 409) {
        // The service names what changed after its own words "the version is stale:".
        const changed = errorText(reply).replace(/^the version is stale:\s*/, '');
        say(`Версия устарела: справочники изменились после её составления${changed ? ` (${changed})` : ''}. `
          + 'Составьте версию заново или опубликуйте эту всё равно.');
        force.hidden = false;
        return;
      }
      if (reply.status === 400) { say(`Сервер не принял публикацию: ${errorText(reply) || 'неверные данные'}`); return; }
      say(unexpected('Версия не опубликована', reply).message);
    } catch (e) {
      say(e.message);
    } finally {
      for (const b of [send, force]) b.disabled = false;
    }
  }

  send.addEventListener('click', () => publish(false));
  force.addEventListener('click', () => publish(true));
  cancel.addEventListener('click', () => dialog.close());

  return {
    element: dialog,
    open(id) {
      version = id;
      title.textContent = `Опубликовать версию №${id}`;
      if (!start.value) start.value = nextMonday();
      say('');
      force.hidden = true;
      dialog.showModal();
    },
  };
}
