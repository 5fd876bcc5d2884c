// The kept versions on the schedule page: the list (newest first) with each
// version's parent, author, note, lessons placed and state, a button to open
// one, two ticks to compare, and the form that keeps the shown week as a version.
import { el, showError } from './dom.js';
import { listVersions } from './versionsapi.js';
import { MODE_RU } from './week.js';
import { whenText } from './versionlessons.js';

// actions: { open(id), compare(older, newer), save(note) }; save returns a promise.
export function versionsPanel(actions) {
  const note = el('input', { type: 'text', id: 'version-note', name: 'note', maxlength: '500', placeholder: 'например: черновик на осень' });
  const save = el('button', { type: 'button', id: 'version-save', 'data-needs': 'write' }, 'Сохранить как версию');
  const compare = el('button', { type: 'button', class: 'secondary', id: 'versions-compare', disabled: true }, 'Сравнить отмеченные');
  const body = el('div', { id: 'versions-list' }, el('p', { class: 'muted' }, 'Загрузка…'));
  const element = el('section', { class: 'card no-print', id: 'versions' },
    el('h2', {}, 'Сохранённые версии'),
    el('p', { class: 'hint' }, 'Версия — сохранённое расписание; её не меняют: каждая правка, перенос или пересоставление создаёт новую версию с той же основой. '
      + 'Откройте версию, чтобы править занятия щелчком по ячейке; отметьте две, чтобы сравнить; опубликованная версия — расписание колледжа в карточках групп и преподавателей.'),
    el('div', { class: 'actions' }, el('label', { class: 'field grow', 'data-needs': 'write' }, 'Заметка к новой версии', note), save, compare),
    body);
  let opened = null;
  let picked = [];
  let rows = [];

  const syncCompare = () => {
    compare.disabled = picked.length !== 2;
    compare.textContent = picked.length === 2 ? `Сравнить №${Math.min(...picked)} и №${Math.max(...picked)}` : 'Сравнить отмеченные';
  };

  function state(v) {
    return [v.Published ? el('span', { class: 'badge published' }, 'опубликована') : null,
      v.Stale ? el('span', { class: 'badge stale', title: 'Справочники изменились после её составления' }, 'устарела') : null];
  }

  function render() {
    if (!rows.length) {
      body.replaceChildren(el('p', { class: 'muted', 'data-empty': 'versions' }, 'Версий ещё нет: составьте неделю и нажмите «Сохранить как версию».'));
      return;
    }
    picked = picked.filter((id) => rows.some((v) => v.ID === id));
    body.replaceChildren(el('div', { class: 'table-wrap' }, el('table', { class: 'data versions', 'data-table': 'versions' },
      el('thead', {}, el('tr', {}, ['', '№', 'Основа', 'Создана', 'Автор', 'Заметка', 'Режим, номер', 'Размещено', 'Состояние', '']
        .map((h) => el('th', {}, h)))),
      el('tbody', {}, rows.map((v) => {
        const tick = el('input', { type: 'checkbox', class: 'compare-pick', 'aria-label': `сравнить версию №${v.ID}`, checked: picked.includes(v.ID) });
        tick.addEventListener('change', () => {
          picked = tick.checked ? [...picked, v.ID].slice(-2) : picked.filter((id) => id !== v.ID);
          render();
        });
        const open = el('button', { type: 'button', class: 'small secondary open-version' }, v.ID === opened ? 'Открыта' : 'Открыть');
        open.addEventListener('click', () => actions.open(v.ID));
        return el('tr', { 'data-version': String(v.ID), class: v.ID === opened ? 'opened' : null },
          el('td', {}, tick),
          el('td', { 'data-key': 'id' }, String(v.ID)),
          el('td', { 'data-key': 'parent' }, v.Parent ? `№${v.Parent}` : '—'),
          el('td', { 'data-key': 'created' }, whenText(v.Created)),
          el('td', { 'data-key': 'author' }, v.Author || '—'),
          el('td', { 'data-key': 'note' }, v.Note || ''),
          el('td', { 'data-key': 'mode' }, `${MODE_RU[v.Mode] || v.Mode || ''}, ${v.Seed ?? ''}`),
          el('td', { 'data-key': 'placed', class: 'num' }, `${v.Placed ?? 0} из ${v.Required ?? 0}`),
          el('td', { 'data-key': 'state' }, state(v)),
          el('td', {}, open));
      })))));
    syncCompare();
  }

  async function refresh() {
    try {
      const list = await listVersions();
      if (list === null) {
        body.replaceChildren(el('p', { class: 'muted', 'data-empty': 'no-versions' }, 'Сервер не хранит версий расписания.'));
        save.disabled = true;
        return;
      }
      rows = list;
      render();
    } catch (e) {
      body.replaceChildren(el('p', { class: 'muted' }, 'Список версий не получен.'));
      showError(e, { key: 'versions' });
    }
  }

  compare.addEventListener('click', () => {
    const [a, b] = [...picked].sort((x, y) => x - y);
    actions.compare(a, b);
  });
  save.addEventListener('click', async () => {
    save.disabled = true;
    try {
      if (await actions.save(note.value.trim())) note.value = '';
    } finally {
      save.disabled = false;
    }
  });

  return {
    element,
    refresh,
    // The opened version is marked in the list.
    setOpened(id) { opened = id; render(); },
  };
}
