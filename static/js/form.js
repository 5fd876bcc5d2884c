// Inputs for record fields, shared by the add forms and the in-place editors.
//
// A field is { key, label, type, ref, required, example, max }:
//   type 'text'   — free text of at most `max` characters (the column's length);
//   type 'number' — a count, typed as digits; the digits travel as typed (no JS
//                   double in between), so counts above 2^53 arrive unchanged;
//   type 'bool'   — a check box;
//   type 'ref'    — the id of a record of another table, chosen by name in a
//                   drop-down with search (refs[field.ref] = { items, label(record) }).
// `example` is shown under the field as an example, never inside it, so that
// it cannot be taken for a value already there.
//
// The service's update writes only the fields that are not zero, empty or false:
// an editor therefore refuses to clear a text, zero a number, unset a reference
// or untick a flag, and says so beside the field.
import { el, markField, clearField, showMessage } from './dom.js';
import { RawNumber } from './api.js';
import { combo } from './combo.js';

// Every text column of the college's tables is VARCHAR(255).
export const TEXT_MAX = 255;
const LARGEST = 18446744073709551615n; // the largest count a column holds

const NOT_WRITTEN = 'сервер сохраняет только заполненные значения';

// The name of the record an id points to. Id 0 usually means "none", but a
// table may hold a row with id 0 (the subject types do), so look it up first.
export function refLabel(refs, name, id) {
  const ref = refs && refs[name];
  const item = ref && ref.items.find((r) => String(r.ID) === String(id ?? 0));
  if (item) return ref.label(item);
  return id ? `№${id} (нет в справочнике)` : '';
}

const isSet = (value) => Boolean(value) && value !== '0';

// `editing`: the input changes a stored row whose value is `value`.
export function makeInput(field, value, refs, { editing = false } = {}) {
  const name = field.key;
  switch (field.type) {
    case 'bool': {
      const locked = editing && Boolean(value);
      const box = el('input', { type: 'checkbox', name, checked: Boolean(value), disabled: locked,
        title: locked ? `Флажок нельзя снять: ${NOT_WRITTEN}` : null });
      box.locked = locked;
      return box;
    }
    case 'ref': {
      const ref = refs[field.ref] || { items: [], label: (r) => String(r.ID) };
      // An edit cannot set a reference back to 0, so entries with id 0 are not offered then.
      const locked = editing && isSet(String(value ?? 0));
      const items = locked ? ref.items.filter((r) => String(r.ID) !== '0') : ref.items;
      // Where a row has id 0 (subject type 0), an unchosen value is that row: show it.
      const hasZero = ref.items.some((r) => String(r.ID) === '0');
      const blank = value === undefined || value === null || value === '';
      const box = combo({ name, items, label: ref.label, value: blank ? (hasZero ? '0' : '') : String(value),
        none: locked || hasZero ? undefined : '— не выбрано —', ariaLabel: field.label });
      if (locked) box.input.title = `Убрать значение нельзя: ${NOT_WRITTEN}`;
      return box;
    }
    case 'number':
      return el('input', { type: 'text', inputmode: 'numeric', name, autocomplete: 'off',
        value: value === undefined || value === null ? '' : String(value) });
    default:
      return el('input', { type: 'text', name, value: value || '', autocomplete: 'off', maxlength: String(field.max || TEXT_MAX) });
  }
}

// Reads one input into its JSON value. Returns { value }, { problem } (what is
// wrong, said beside the field) or {} when nothing is to be sent. `original` is the
// stored value when editing.
export function readInput(field, input, { editing = false, original } = {}) {
  const had = editing && isSet(String(original ?? ''));
  switch (field.type) {
    case 'bool':
      if (had && original === true && !input.checked) return { problem: `флажок нельзя снять: ${NOT_WRITTEN}` };
      return { value: input.checked };
    case 'ref': {
      const value = input.value;
      if (value === '') return {};
      if (had && value === '0') return { problem: `убрать нельзя: ${NOT_WRITTEN}; выберите другое значение` };
      return { value: new RawNumber(value) };
    }
    case 'number': {
      const text = input.value.trim();
      if (text === '') {
        if (had) return { problem: `стереть нельзя: ${NOT_WRITTEN}; впишите новое число или нажмите «Отмена»` };
        return field.required ? { problem: 'заполните это поле' } : {};
      }
      if (/^[-−]\s*\d/.test(text)) return { problem: 'число не может быть меньше 0' };
      if (!/^\d+$/.test(text)) return { problem: 'нужно целое число, только цифры' };
      const digits = BigInt(text);
      if (digits > LARGEST) return { problem: 'слишком большое число' };
      if (digits === 0n && had) return { problem: `обнулить нельзя: ${NOT_WRITTEN}; впишите число больше 0` };
      return { value: new RawNumber(digits.toString()) };
    }
    default: {
      const text = input.value.trim();
      const max = field.max || TEXT_MAX;
      if (text.length > max) return { problem: `не длиннее ${max} знаков (сейчас ${text.length})` };
      if (text === '') {
        if (had) return { problem: `стереть нельзя: ${NOT_WRITTEN}; впишите новое значение или нажмите «Отмена»` };
        if (field.required) return { problem: 'заполните это поле' };
        return {};
      }
      return { value: text };
    }
  }
}

// Collects a record from inputs keyed by field; returns { record, problems }, where
// each problem is { field, input, text }. `originals` is the stored row when editing.
export function readRecord(fields, inputs, originals) {
  const record = {};
  const problems = [];
  for (const field of fields) {
    const input = inputs[field.key];
    clearField(input.input || input);
    const result = readInput(field, input, originals ? { editing: true, original: originals[field.key] } : {});
    if (result.problem) problems.push({ field, input, text: result.problem });
    else if (result.value !== undefined) record[field.key] = result.value;
  }
  return { record, problems };
}

// Marks every field with a problem and says them all in one message of `key`,
// which replaces the form's earlier message; the first such field gets the focus.
export function showProblems(problems, key, what = 'Не сохранено') {
  for (const p of problems) markField(p.input.input || p.input, p.text);
  const list = problems.map((p) => `«${p.field.label}» — ${p.text}`).join('; ');
  showMessage(`${what}: ${list}`, 'error', { key });
  (problems[0].input.input || problems[0].input).focus();
}

export function labelled(field, input) {
  if (field.type === 'bool') {
    return el('label', { class: 'field check' }, input, field.label,
      input.locked ? el('span', { class: 'field-note' }, '(снять нельзя)') : null);
  }
  return el('label', { class: 'field' }, el('span', { class: 'field-label' }, field.label, field.required ? el('span', { class: 'req', title: 'обязательное поле' }, ' *') : null),
    input, field.example ? el('small', { class: 'example' }, `например: ${field.example}`) : null);
}

// The add form of a record kind. onSubmit(record) returns a promise of the message
// to show; the form empties itself after a success. The form's messages share one
// key, so repeated clicks never stack messages.
export function recordForm({ fields, refs, submitLabel = 'Добавить', onSubmit, name }) {
  const key = `form:${name || 'add'}`;
  const inputs = {};
  const grid = el('div', { class: 'form-grid' });
  const cells = {};
  const fill = () => {
    for (const field of fields) {
      const input = makeInput(field, field.type === 'bool' ? false : '', typeof refs === 'function' ? refs() : refs);
      const cell = labelled(field, input);
      if (cells[field.key]) cells[field.key].replaceWith(cell); else grid.append(cell);
      inputs[field.key] = input;
      cells[field.key] = cell;
    }
  };
  fill();
  const button = el('button', { type: 'submit' }, submitLabel);
  const actions = el('div', { class: 'actions' }, button);
  grid.append(actions);
  const form = el('form', { class: 'record-form', name: name || null, novalidate: true }, grid);
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const { record, problems } = readRecord(fields, inputs);
    if (problems.length) { showProblems(problems, key, 'Не добавлено'); return; }
    button.disabled = true;
    try {
      const text = await onSubmit(record);
      showMessage(text || 'Готово', 'ok', { key });
      fill();
      grid.append(actions);
    } catch (e) {
      showMessage(e.message || String(e), 'error', { key, link: e.link });
    } finally {
      button.disabled = false;
    }
  });
  return form;
}
