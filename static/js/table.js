// The sortable, filterable table that every list page uses.
//
//   const t = dataTable({ columns, onSave, refs, name });
//   container.append(t.element); t.setRows(records);
//
// A column is { key, label, text(row), sortValue(row), href(row), numeric, field }. With a
// `field` (see form.js) and an onSave callback, the column can be edited in place:
// "Изменить" turns the row's cells into inputs and "Сохранить" hands the edited
// record (with its ID) to onSave, which returns the service's confirmation.
import { el, showMessage, showError } from './dom.js';
import { makeInput, readRecord } from './form.js';

const collator = new Intl.Collator('ru', { numeric: true, sensitivity: 'base' });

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

export function dataTable({ columns, onSave, refs = {}, name, emptyText = 'Записей нет' }) {
  let rows = [];
  let sortColumn = null;
  let sortDir = 1;
  let editingId = null;

  const filter = el('input', { type: 'search', placeholder: 'Поиск по таблице…', 'aria-label': 'Поиск по таблице', class: 'table-filter' });
  const count = el('span', { class: 'table-count' });
  const head = el('tr');
  const body = el('tbody');
  const table = el('table', { class: 'data', 'data-table': name || null }, el('thead', {}, head), body);
  const element = el('div', { class: 'data-table' },
    el('div', { class: 'table-tools' }, filter, count),
    el('div', { class: 'table-wrap' }, table));

  columns.forEach((column, index) => {
    const th = el('th', { class: 'sortable', scope: 'col', tabindex: '0', 'data-key': column.key }, column.label);
    const sortBy = () => {
      if (sortColumn === index) sortDir = -sortDir;
      else { sortColumn = index; sortDir = 1; }
      render();
    };
    th.addEventListener('click', sortBy);
    th.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); sortBy(); } });
    head.append(th);
  });
  if (onSave) head.append(el('th', { scope: 'col' }, ''));

  filter.addEventListener('input', () => render());

  function visibleRows() {
    const needle = filter.value.trim().toLocaleLowerCase('ru');
    let shown = rows;
    if (needle) {
      shown = rows.filter((row) => columns.some((c) => cellText(c, row).toLocaleLowerCase('ru').includes(needle)));
    }
    if (sortColumn !== null) {
      const column = columns[sortColumn];
      shown = [...shown].sort((a, b) => sortDir * compare(column, a, b));
    }
    return shown;
  }

  function viewRow(row) {
    const tr = el('tr', { 'data-id': String(row.ID ?? '') });
    for (const column of columns) {
      const text = cellText(column, row);
      const content = column.href && text ? el('a', { href: column.href(row) }, text) : text;
      tr.append(el('td', { class: column.numeric ? 'num' : null, 'data-key': column.key }, content));
    }
    if (onSave) {
      // The service picks the row to change by the ID in the body, and ID 0 means
      // "no row": such a record cannot be changed from here.
      const locked = row.ID === 0;
      const edit = el('button', { type: 'button', class: 'small secondary', disabled: locked,
        title: locked ? 'Запись с номером 0 нельзя изменить через сервер' : 'Изменить запись' }, 'Изменить');
      edit.addEventListener('click', () => { editingId = row.ID; render(); });
      tr.append(el('td', {}, edit));
    }
    return tr;
  }

  function editRow(row) {
    const tr = el('tr', { class: 'editing', 'data-id': String(row.ID ?? '') });
    const inputs = {};
    const fields = [];
    for (const column of columns) {
      if (column.field) {
        const input = makeInput(column.field, row[column.field.key], refs);
        input.setAttribute('aria-label', column.label);
        inputs[column.field.key] = input;
        fields.push(column.field);
        tr.append(el('td', { 'data-key': column.key }, input));
      } else {
        tr.append(el('td', { class: column.numeric ? 'num' : null, 'data-key': column.key }, cellText(column, row)));
      }
    }
    const save = el('button', { type: 'button', class: 'small' }, 'Сохранить');
    const cancel = el('button', { type: 'button', class: 'small secondary' }, 'Отмена');
    cancel.addEventListener('click', () => { editingId = null; render(); });
    save.addEventListener('click', async () => {
      const { record, error } = readRecord(fields, inputs);
      if (error) { showMessage(error, 'error'); return; }
      save.disabled = true;
      try {
        const result = await onSave({ ID: row.ID, ...record }, row);
        editingId = null;
        showMessage(result ? `Готово: ${result}` : 'Сохранено', 'ok');
        render();
      } catch (e) {
        showError(e);
        save.disabled = false;
      }
    });
    tr.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.target.tagName === 'INPUT') { e.preventDefault(); save.click(); }
      if (e.key === 'Escape') cancel.click();
    });
    tr.append(el('td', {}, el('div', { class: 'actions' }, save, cancel)));
    return tr;
  }

  function render() {
    head.querySelectorAll('th').forEach((th, i) => {
      if (i < columns.length) th.setAttribute('aria-sort', i === sortColumn ? (sortDir > 0 ? 'ascending' : 'descending') : 'none');
    });
    const shown = visibleRows();
    body.replaceChildren(...shown.map((row) => (onSave && row.ID === editingId ? editRow(row) : viewRow(row))));
    if (shown.length === 0) {
      body.append(el('tr', {}, el('td', { class: 'empty', colspan: String(columns.length + (onSave ? 1 : 0)) },
        rows.length ? 'Ничего не найдено' : emptyText)));
    }
    count.textContent = shown.length === rows.length ? `Всего: ${rows.length}` : `Показано ${shown.length} из ${rows.length}`;
  }

  return {
    element,
    setRows(next) { rows = Array.isArray(next) ? next : []; render(); },
    setRefs(next) { refs = next; render(); },
    get rows() { return rows; },
  };
}
