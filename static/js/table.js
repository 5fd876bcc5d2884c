// The sortable, filterable, paged table that every list page uses.
//
//   const t = dataTable({ columns, onSave, refs, name, sortBy, pageSize });
//   container.append(t.element); t.setRows(records); t.reveal(id);
//
// A column is { key, label, text(row), sortValue(row), href(row), numeric, field }. With a
// `field` (see form.js) and an onSave callback, the column can be edited in place:
// "Изменить" turns the row's cells into inputs and "Сохранить" hands the edited
// record (with its ID) to onSave, which returns the message to show.
// Long tables are cut into pages, so a list of hundreds stays one screen tall.
import { el, showMessage } from './dom.js';
import { makeInput, readRecord, showProblems } from './form.js';

const collator = new Intl.Collator('ru', { numeric: true, sensitivity: 'base' });
export const PAGE_SIZE = 50;

function cellText(column, row) {
  if (column.text) return column.text(row);
  const value = row[column.key];
  if (typeof value === 'boolean') return value ? 'да' : 'нет';
  return value === undefined || value === null ? '' : String(value);
}

function compare(column, a, b) {
  const va = column.sortValue ? column.sortValue(a) : column.numeric ? Number(a[column.key]) : cellText(column, a);
  const vb = column.sortValue ? column.sortValue(b) : column.numeric ? Number(b[column.key]) : cellText(column, b);
  if (typeof va === 'number' && typeof vb === 'number') return va - vb;
  return collator.compare(String(va), String(vb));
}

export function dataTable({ columns, onSave, refs = {}, name, emptyText = 'Записей нет', sortBy, pageSize = PAGE_SIZE }) {
  let rows = [];
  let sortColumn = sortBy ? Math.max(0, columns.findIndex((c) => c.key === sortBy)) : null;
  let sortDir = 1;
  let editingId = null;
  let page = 0;
  let markedId = null; // the row just added, shown marked
  const messageKey = `edit:${name || 'table'}`;

  const filter = el('input', { type: 'search', placeholder: 'Поиск по таблице…', 'aria-label': 'Поиск по таблице', class: 'table-filter' });
  const count = el('span', { class: 'table-count' });
  const head = el('tr');
  const body = el('tbody');
  const table = el('table', { class: 'data', 'data-table': name || null }, el('thead', {}, head), body);
  const pager = el('div', { class: 'pager', hidden: true });
  const element = el('div', { class: 'data-table' },
    el('div', { class: 'table-tools' }, filter, count),
    el('div', { class: 'table-wrap' }, table), pager);

  columns.forEach((column, index) => {
    const th = el('th', { class: 'sortable', scope: 'col', tabindex: '0', 'data-key': column.key }, column.label);
    const sortByThis = () => {
      if (sortColumn === index) sortDir = -sortDir;
      else { sortColumn = index; sortDir = 1; }
      page = 0;
      render();
    };
    th.addEventListener('click', sortByThis);
    th.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); sortByThis(); } });
    head.append(th);
  });
  if (onSave) head.append(el('th', { scope: 'col', 'data-needs': 'write' }, ''));

  filter.addEventListener('input', () => { page = 0; render(); });

  function visibleRows() {
    const needle = filter.value.trim().toLocaleLowerCase('ru');
    let shown = rows;
    if (needle) {
      shown = rows.filter((row) => columns.some((c) => cellText(c, row).toLocaleLowerCase('ru').includes(needle)));
    }
    if (sortColumn !== null) {
      const column = columns[sortColumn];
      shown = [...shown].sort((a, b) => sortDir * compare(column, a, b) || Number(a.ID) - Number(b.ID));
    }
    return shown;
  }

  function viewRow(row) {
    const marked = markedId !== null && String(row.ID) === String(markedId);
    const tr = el('tr', { 'data-id': String(row.ID ?? ''), class: marked ? 'fresh' : null, 'data-new': marked ? 'true' : null });
    columns.forEach((column, i) => {
      const text = cellText(column, row);
      const content = column.href && text ? el('a', { href: column.href(row) }, text) : text;
      tr.append(el('td', { class: column.numeric ? 'num' : null, 'data-key': column.key },
        content, marked && i === 1 ? el('span', { class: 'badge' }, 'новая') : null));
    });
    if (onSave) {
      // The service picks the row to change by the ID in the body, and ID 0 means
      // "no row": such a record cannot be changed from here.
      const locked = row.ID === 0;
      const edit = el('button', { type: 'button', class: 'small secondary', disabled: locked,
        title: locked ? 'Запись с номером 0 нельзя изменить через сервер' : 'Изменить запись' }, 'Изменить');
      edit.addEventListener('click', () => { editingId = row.ID; render(); });
      tr.append(el('td', { 'data-needs': 'write' }, edit));
    }
    return tr;
  }

  function editRow(row) {
    const tr = el('tr', { class: 'editing', 'data-id': String(row.ID ?? '') });
    const inputs = {};
    const fields = [];
    for (const column of columns) {
      if (column.field) {
        const input = makeInput(column.field, row[column.field.key], refs, { editing: true });
        (input.input || input).setAttribute('aria-label', column.label);
        inputs[column.field.key] = input;
        fields.push(column.field);
        tr.append(el('td', { 'data-key': column.key }, input,
          input.locked ? el('span', { class: 'field-note' }, 'снять нельзя') : null));
      } else {
        tr.append(el('td', { class: column.numeric ? 'num' : null, 'data-key': column.key }, cellText(column, row)));
      }
    }
    const save = el('button', { type: 'button', class: 'small' }, 'Сохранить');
    const cancel = el('button', { type: 'button', class: 'small secondary' }, 'Отмена');
    cancel.addEventListener('click', () => { editingId = null; render(); });
    save.addEventListener('click', async () => {
      const { record, problems } = readRecord(fields, inputs, row);
      if (problems.length) { showProblems(problems, messageKey); return; }
      save.disabled = true;
      try {
        const text = await onSave({ ID: row.ID, ...record }, row);
        editingId = null;
        showMessage(text || 'Сохранено', 'ok', { key: messageKey });
        render();
      } catch (e) {
        showMessage(e.message || String(e), 'error', { key: messageKey, link: e.link });
        // A check that failed after the write leaves the stored row on show.
        if (e.written) { editingId = null; render(); } else save.disabled = false;
      }
    });
    tr.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.target.tagName === 'INPUT') { e.preventDefault(); save.click(); }
      if (e.key === 'Escape') cancel.click();
    });
    tr.append(el('td', {}, el('div', { class: 'actions' }, save, cancel)));
    return tr;
  }

  function drawPager(total, pages) {
    pager.hidden = pages <= 1;
    if (pages <= 1) { pager.replaceChildren(); return; }
    const go = (to) => { page = Math.min(pages - 1, Math.max(0, to)); render(); element.scrollIntoView({ block: 'start' }); };
    const button = (text, to, label, disabled) => {
      const b = el('button', { type: 'button', class: 'small secondary', 'aria-label': label, disabled }, text);
      b.addEventListener('click', () => go(to));
      return b;
    };
    const from = page * pageSize + 1;
    const to = Math.min(total, from + pageSize - 1);
    pager.replaceChildren(
      button('«', 0, 'Первая страница', page === 0),
      button('‹ Назад', page - 1, 'Предыдущая страница', page === 0),
      el('span', { class: 'pager-state' }, `Строки ${from}–${to} из ${total} · страница ${page + 1} из ${pages}`),
      button('Вперёд ›', page + 1, 'Следующая страница', page >= pages - 1),
      button('»', pages - 1, 'Последняя страница', page >= pages - 1));
  }

  function render() {
    head.querySelectorAll('th').forEach((th, i) => {
      if (i < columns.length) th.setAttribute('aria-sort', i === sortColumn ? (sortDir > 0 ? 'ascending' : 'descending') : 'none');
    });
    const shown = visibleRows();
    const pages = Math.max(1, Math.ceil(shown.length / pageSize));
    page = Math.min(page, pages - 1);
    const slice = shown.slice(page * pageSize, (page + 1) * pageSize);
    body.replaceChildren(...slice.map((row) => (onSave && row.ID === editingId ? editRow(row) : viewRow(row))));
    if (shown.length === 0) {
      body.append(el('tr', {}, el('td', { class: 'empty', colspan: String(columns.length + (onSave ? 1 : 0)) },
        rows.length ? 'Ничего не найдено' : emptyText)));
    }
    count.textContent = shown.length === rows.length ? `Всего: ${rows.length}` : `Найдено ${shown.length} из ${rows.length}`;
    drawPager(shown.length, pages);
  }

  return {
    element,
    setRows(next) { rows = Array.isArray(next) ? next : []; render(); },
    setRefs(next) { refs = next; render(); },
    get rows() { return rows; },
    // Shows the row of `id` (clearing a search that hides it, turning to its page),
    // scrolls to it and marks it. False when the table has no such row.
    reveal(id) {
      if (!rows.some((r) => String(r.ID) === String(id))) return false;
      markedId = id;
      let shown = visibleRows();
      if (!shown.some((r) => String(r.ID) === String(id))) { filter.value = ''; shown = visibleRows(); }
      page = Math.floor(shown.findIndex((r) => String(r.ID) === String(id)) / pageSize);
      render();
      body.querySelector(`tr[data-id="${CSS.escape(String(id))}"]`)?.scrollIntoView({ block: 'center' });
      return true;
    },
  };
}
