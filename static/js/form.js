// Inputs for record fields, shared by the add forms and the in-place editors.
//
// A field is { key, label, type, ref, required, placeholder, hint }:
//   type 'text'   — free text;
//   type 'number' — a count or id, typed as digits; the digits travel as typed, so
//                   the service itself judges them (a negative or fractional number
//                   comes back as its error reply, shown to the user);
//   type 'bool'   — a check box;
//   type 'ref'    — the id of a record of another table, chosen by name from a list
//                   (refs[field.ref] = { items, label(record) }).
import { el, showMessage, showError } from './dom.js';
import { RawNumber } from './api.js';

const NUMBER = /^-?\d+(\.\d+)?$/;

// The name of the record an id points to. Id 0 usually means "none", but a
// table may hold a row with id 0 (the subject types do), so look it up first.
export function refLabel(refs, name, id) {
  const ref = refs && refs[name];
  const item = ref && ref.items.find((r) => String(r.ID) === String(id ?? 0));
  if (item) return ref.label(item);
  return id ? `№${id} (нет в справочнике)` : '';
}

export function makeInput(field, value, refs) {
  const name = field.key;
  switch (field.type) {
    case 'bool':
      return el('input', { type: 'checkbox', name, checked: Boolean(value) });
    case 'ref': {
      const ref = refs[field.ref] || { items: [], label: (r) => String(r.ID) };
      const hasZero = ref.items.some((r) => String(r.ID) === '0');
      const select = el('select', { name },
        hasZero ? null : el('option', { value: '0' }, '—'),
        ref.items.map((r) => el('option', { value: String(r.ID) }, ref.label(r))));
      const current = String(value || 0);
      if (![...select.options].some((o) => o.value === current)) {
        select.append(el('option', { value: current }, `№${current}`));
      }
      select.value = current;
      return select;
    }
    case 'number':
      return el('input', { type: 'text', inputmode: 'numeric', name, value: value === undefined || value === null ? '' : String(value),
        placeholder: field.placeholder || '0', autocomplete: 'off' });
    default:
      return el('input', { type: 'text', name, value: value || '', placeholder: field.placeholder || '', autocomplete: 'off' });
  }
}

// Reads one input into its JSON value. Returns { value } or { error }; an empty
// number or an unchosen reference gives no value (the service keeps zero).
export function readInput(field, input) {
  switch (field.type) {
    case 'bool':
      return { value: input.checked };
    case 'ref':
      return input.value ? { value: new RawNumber(input.value) } : {};
    case 'number': {
      const text = input.value.trim();
      if (text === '') return field.required ? { error: `Заполните поле «${field.label}»` } : {};
      if (!NUMBER.test(text)) return { error: `Поле «${field.label}»: введите число` };
      return { value: new RawNumber(text) };
    }
    default: {
      const text = input.value.trim();
      if (text === '' && field.required) return { error: `Заполните поле «${field.label}»` };
      return { value: text };
    }
  }
}

// Collects a record from inputs keyed by field; returns { record } or { error }.
export function readRecord(fields, inputs) {
  const record = {};
  for (const field of fields) {
    const result = readInput(field, inputs[field.key]);
    if (result.error) return { error: result.error };
    if (result.value !== undefined) record[field.key] = result.value;
  }
  return { record };
}

export function labelled(field, input) {
  if (field.type === 'bool') return el('label', { class: 'field check' }, input, field.label);
  return el('label', { class: 'field' }, field.label, input);
}

// The add form of a record kind. onSubmit(record) returns a promise of the
// service's confirmation text; the form clears itself after a success.
export function recordForm({ fields, refs, submitLabel = 'Добавить', onSubmit, name }) {
  const inputs = {};
  const grid = el('div', { class: 'form-grid' });
  for (const field of fields) {
    inputs[field.key] = makeInput(field, field.type === 'bool' ? false : '', refs);
    grid.append(labelled(field, inputs[field.key]));
  }
  const button = el('button', { type: 'submit' }, submitLabel);
  grid.append(el('div', { class: 'actions' }, button));
  const form = el('form', { class: 'record-form', name: name || null, novalidate: true }, grid);
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const { record, error } = readRecord(fields, inputs);
    if (error) { showMessage(error, 'error'); return; }
    button.disabled = true;
    try {
      const result = await onSubmit(record);
      showMessage(result ? `Готово: ${result}` : 'Готово', 'ok');
      form.reset();
    } catch (e) {
      showError(e);
    } finally {
      button.disabled = false;
    }
  });
  return form;
}
