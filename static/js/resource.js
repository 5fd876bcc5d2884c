// A section of a list page: the records of one table with an add form and
// in-place editing, as one unit. Used by every list page.
//
//   resourceSection({ title, resource, fields, refNames, canCreate, canEdit, hint })
//
// `fields` (see form.js) name the record's members besides ID; a field of type
// 'ref' is shown by the name of the record it points to.
import { el, showError } from './dom.js';
import { list, create, update, fetchOne, RawNumber } from './api.js';
import { recordForm, refLabel } from './form.js';
import { dataTable } from './table.js';
import { loadRefs } from './refs.js';
import { translate, nounOf } from './texts.js';

// How a stored value reads beside what was sent.
const shown = (v) => (typeof v === 'boolean' ? (v ? 'да' : 'нет') : v === '' ? 'пусто' : `«${v}»`);
const same = (sent, stored) => {
  if (sent instanceof RawNumber) return Number(sent.digits) === Number(stored) && String(stored) !== '';
  return sent === stored;
};

// The fields of `sent` that the stored row does not hold as sent. An update writes
// only values that are not zero, empty or false, so `writtenOnly` skips the others.
function differences(fields, sent, stored, writtenOnly) {
  const out = [];
  for (const field of fields) {
    if (!(field.key in sent)) continue;
    const value = sent[field.key];
    if (writtenOnly && (value === false || value === '' || (value instanceof RawNumber && Number(value.digits) === 0))) continue;
    if (!same(value, stored[field.key])) {
      out.push(`«${field.label}» — в базе ${shown(stored[field.key])}, отправлено ${shown(value instanceof RawNumber ? value.digits : value)}`);
    }
  }
  return out;
}

// An error raised after the service has answered a write: the stored row is what
// the page now shows.
class CheckFailed extends Error {
  constructor(message) { super(message); this.written = true; }
}

// Updates a row, then reads it back: the update answers the same text whether or
// not anything changed, so only the stored row tells.
async function updateChecked(resource, fields, record) {
  const result = await update(resource, record);
  const stored = await fetchOne(resource, record.ID);
  if (!stored) throw new CheckFailed(`Не сохранено: запись №${record.ID} не найдена в базе`);
  const diff = differences(fields, record, stored, true);
  if (diff.length) throw new CheckFailed(`Не сохранено, хотя сервер ответил «${translate(result)}»: ${diff.join('; ')}`);
  return translate(result);
}

// Creates a row and finds it: the create answers the same text whether or not the
// row was stored, so the list is read before and after. Returns { text, id }.
async function createChecked(resource, fields, record) {
  const path = `/api/${resource}/`;
  const before = new Set((await list(path)).map((r) => String(r.ID)));
  const result = await create(resource, record);
  const added = (await list(path)).filter((r) => !before.has(String(r.ID)));
  // Someone else may have added a row meanwhile: take the newest that reads as sent.
  const fitting = added.filter((r) => differences(fields, record, r, false).length === 0);
  const pickNewest = (rows) => rows.reduce((a, b) => (Number(b.ID) > Number(a.ID) ? b : a));
  if (!added.length) throw new CheckFailed(`Не добавлено, хотя сервер ответил «${translate(result)}»: новой записи в базе нет`);
  const row = pickNewest(fitting.length ? fitting : added);
  const diff = differences(fields, record, row, false);
  const [noun, gender] = nounOf(resource);
  if (diff.length) throw new CheckFailed(`${noun} №${row.ID} добавлен${{ m: '', f: 'а', n: 'о' }[gender]} не так, как введено: ${diff.join('; ')}`);
  return { text: `${translate(result)}: №${row.ID}, строка отмечена в таблице`, id: row.ID };
}

// The table of the audit trail behind a resource of the API, where the names differ.
const AUDIT_TABLE = { bellschedule: 'lesson', module: 'professionalmodule', groupschedule: 'scheduleofgroup' };

// A row's history in the change log.
function historyColumn(resource) {
  const table = AUDIT_TABLE[resource] || resource;
  return { key: 'history', label: 'История', text: () => 'изменения', href: (row) => `/audit/?table=${table}&id=${row.ID}` };
}

function columnsOf(fields, refs, canEdit, idLabel = '№', resource = '') {
  const columns = [{ key: 'ID', label: idLabel, numeric: true }];
  for (const field of fields) {
    const column = { key: field.key, label: field.label, field: canEdit && field.editable !== false ? field : undefined };
    if (field.sortValue) column.sortValue = (row) => field.sortValue(row, refs());
    if (field.href) column.href = field.href;
    if (field.type === 'ref') {
      column.text = (row) => refLabel(refs(), field.ref, row[field.key]);
    } else if (field.type === 'number') {
      column.numeric = true;
    }
    columns.push(column);
  }
  if (canEdit && resource) columns.push(historyColumn(resource));
  return columns;
}

export function resourceSection(page, config) {
  const { title, resource, fields, canCreate = true, canEdit = true, hint, filter, fixed, order, lookup } = config;
  let { listPath } = config;
  const section = el('section', { class: 'card', id: `section-${resource}`, 'data-resource': resource });
  section.append(el('h2', {}, title));
  if (hint) section.append(el('p', { class: 'hint' }, hint));

  // "Only the records of one X": the list then comes from the service's lookup
  // (lookup = { label, all, ref, path(id) }), whose reply may be null for none.
  let lookupSelect = null;
  if (lookup) {
    lookupSelect = el('select', { id: `filter-${lookup.ref}`, name: lookup.ref });
    section.append(el('label', { class: 'field lookup' }, lookup.label, lookupSelect));
    listPath = () => (lookupSelect.value ? lookup.path(lookupSelect.value) : `/api/${resource}/`);
    lookupSelect.addEventListener('change', async () => {
      try { await api.load(); } catch (e) { showError(e); }
    });
  }
  // How edits are saved is said once per page, above the first editable table.
  if (canEdit && !document.querySelector('.edit-hint') && !page.sections.some((x) => x.element.querySelector('.edit-hint'))) {
    section.append(el('p', { class: 'hint edit-hint' },
      'При изменении сервер сохраняет только заполненные значения: текст нельзя стереть, число — обнулить, флажок — снять.'));
  }

  const table = dataTable({
    name: resource,
    columns: columnsOf(fields, () => page.refs, canEdit, config.idLabel, resource),
    refs: page.refs,
    sortBy: config.sortBy,
    onSave: canEdit ? async (record) => {
      try {
        return await updateChecked(resource, fields, record);
      } finally {
        await page.refresh();
      }
    } : undefined,
  });

  if (canCreate) {
    const details = el('details', { class: 'add', 'data-needs': 'write' }, el('summary', {}, `Добавить: ${config.addLabel || title.toLowerCase()}`));
    let form = null;
    const buildForm = () => {
      const next = recordForm({
        name: `add-${resource}`,
        fields,
        refs: () => page.refs,
        onSubmit: async (record) => {
          let added = null;
          try {
            added = await createChecked(resource, fields, { ...record, ...fixed });
            return added.text;
          } finally {
            await page.refresh();
            if (added) await api.reveal(added.id);
          }
        },
      });
      if (form) form.replaceWith(next); else details.append(next);
      form = next;
    };
    section.append(details);
    section.formBuilder = buildForm;
  }
  section.append(table.element);

  const api = {
    element: section,
    table,
    // Shows the new row even when the chosen narrowing would hide it.
    async reveal(id) {
      if (!table.reveal(id) && lookupSelect && lookupSelect.value) {
        lookupSelect.value = '';
        await api.load();
        table.reveal(id);
      }
    },
    async load() {
      if (lookupSelect) {
        const ref = page.refs[lookup.ref];
        const chosen = lookupSelect.value;
        lookupSelect.replaceChildren(el('option', { value: '' }, lookup.all || 'Все'),
          ...(ref ? ref.items : []).map((r) => el('option', { value: String(r.ID) }, ref.label(r))));
        lookupSelect.value = chosen;
      }
      const from = typeof listPath === 'function' ? listPath() : listPath;
      let rows = await list(from || `/api/${resource}/`);
      if (filter) rows = rows.filter(filter);
      if (order) rows = [...rows].sort((a, b) => order(a, b, page.refs));
      if (config.onRows) config.onRows(rows, page.refs);
      table.setRefs(page.refs);
      table.setRows(rows);
      // Rebuild the add form only while it is closed, so nothing typed is lost.
      const details = section.querySelector('details.add');
      if (section.formBuilder && (!details.open || !details.querySelector('form'))) section.formBuilder();
    },
  };
  return api;
}

// Mounts sections on the page's <main> and loads them with the reference lists
// they need. After any change every section and list is loaded again, so names
// in drop-downs and tables stay current.
// `extend(refs)` may add lists of its own (a card page adds the days of its group).
export function createPage(refNames = [], extend) {
  const page = { refs: {}, sections: [] };
  page.refresh = async () => {
    page.refs = await loadRefs(refNames);
    if (extend) await extend(page.refs);
    await Promise.all(page.sections.map(async (s) => {
      try { await s.load(); } catch (e) { showError(e); }
    }));
  };
  return page;
}

export function mountPage(configs, { refNames = [] } = {}) {
  const main = document.querySelector('main');
  const page = createPage(refNames);
  for (const config of configs) {
    const section = resourceSection(page, config);
    page.sections.push(section);
    main.append(section.element);
  }
  page.ready = page.refresh().then(() => document.body.setAttribute('data-ready', 'true'));
  return page;
}
