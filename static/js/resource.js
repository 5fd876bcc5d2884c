// A section of a list page: the records of one table with an add form and
// in-place editing, as one unit. Used by every list page.
//
//   resourceSection({ title, resource, fields, refNames, canCreate, canEdit, hint })
//
// `fields` (see form.js) name the record's members besides ID; a field of type
// 'ref' is shown by the name of the record it points to.
import { el, showError } from './dom.js';
import { list, create, update } from './api.js';
import { recordForm, refLabel } from './form.js';
import { dataTable } from './table.js';
import { loadRefs } from './refs.js';

function columnsOf(fields, refs, canEdit, idLabel = '№') {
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
    let chosen = '';
    lookupSelect = el('select', { id: `filter-${lookup.ref}`, name: lookup.ref });
    section.append(el('label', { class: 'field lookup' }, lookup.label, lookupSelect));
    listPath = () => (chosen ? lookup.path(chosen) : `/api/${resource}/`);
    lookupSelect.addEventListener('change', async () => {
      chosen = lookupSelect.value;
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
    columns: columnsOf(fields, () => page.refs, canEdit, config.idLabel),
    refs: page.refs,
    onSave: canEdit ? async (record) => {
      const result = await update(resource, record);
      await page.refresh();
      return result;
    } : undefined,
  });

  if (canCreate) {
    const details = el('details', { class: 'add' }, el('summary', {}, `Добавить: ${config.addLabel || title.toLowerCase()}`));
    let form = null;
    const buildForm = () => {
      const next = recordForm({
        name: `add-${resource}`,
        fields,
        refs: page.refs,
        onSubmit: async (record) => {
          const result = await create(resource, { ...record, ...fixed });
          await page.refresh();
          return result;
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
