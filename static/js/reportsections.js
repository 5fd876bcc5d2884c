// The report's sections that the report view does not know by name, shown by
// their shape: a flat object as a table of name → value, a list of flat objects
// as a table with a column per member, a list of texts as a list. Anything
// deeper is left out, so a new section never breaks the page. Names go through
// reportLabel (reportlabels.js), where they get their Russian words.
import { el } from './dom.js';
import { reportLabel } from './reportlabels.js';

// Lists longer than this fold away under their count.
const FOLD_AFTER = 12;

const isScalar = (v) => typeof v === 'number' || typeof v === 'string' || typeof v === 'boolean';
const isFlat = (v) => v && typeof v === 'object' && !Array.isArray(v) && Object.values(v).every((x) => x === null || isScalar(x));

export function valueText(v) {
  if (typeof v === 'boolean') return v ? 'да' : 'нет';
  if (typeof v === 'number') {
    if (!Number.isFinite(v)) return '—';
    return Number.isInteger(v) ? String(v) : v.toLocaleString('ru-RU', { maximumFractionDigits: 2 });
  }
  return v === null || v === undefined ? '—' : String(v);
}

// name → value rows of the scalar members of an object.
function pairsTable(name, entries) {
  return el('table', { class: 'data report-figures', 'data-table': `report-${name}` },
    el('tbody', {}, entries.map(([key, value]) => el('tr', { 'data-key': key },
      el('th', { scope: 'row' }, reportLabel(key)),
      el('td', { class: typeof value === 'number' ? 'num' : null }, valueText(value))))));
}

function rowsTable(name, rows) {
  const keys = [...new Set(rows.flatMap((r) => Object.keys(r)))];
  const numeric = new Set(keys.filter((k) => rows.every((r) => r[k] === undefined || r[k] === null || typeof r[k] === 'number')));
  return el('div', { class: 'table-wrap' }, el('table', { class: 'data', 'data-table': `report-${name}` },
    el('thead', {}, el('tr', {}, keys.map((k) => el('th', { scope: 'col', class: numeric.has(k) ? 'num' : null }, reportLabel(k))))),
    el('tbody', {}, rows.map((r) => el('tr', {}, keys.map((k) => el('td', { 'data-key': k, class: numeric.has(k) ? 'num' : null }, valueText(r[k]))))))));
}

function fold(count, body) {
  return count > FOLD_AFTER ? el('details', { class: 'report-fold' }, el('summary', {}, `Показать: ${count}`), body) : body;
}

// The view of one member, or null when its shape is not one of those shown.
function listView(name, list) {
  if (!list.length) return el('p', { class: 'muted' }, 'Пусто.');
  if (list.every(isScalar)) return fold(list.length, el('ul', { class: 'compact-list', 'data-list': `report-${name}` }, list.map((x) => el('li', {}, valueText(x)))));
  if (list.every(isFlat)) return fold(list.length, rowsTable(name, list));
  return null;
}

function memberView(name, value) {
  if (Array.isArray(value)) return listView(name, value);
  if (isFlat(value)) {
    const entries = Object.entries(value).filter(([, v]) => v !== null);
    return entries.length ? pairsTable(name, entries) : null;
  }
  return null;
}

// One section: its scalar members as one table, then each list or flat object
// under its own heading; deeper members are left out.
function sectionView(name, value) {
  const direct = memberView(name, value);
  const parts = [];
  if (direct) {
    parts.push(direct);
  } else if (value && typeof value === 'object' && !Array.isArray(value)) {
    const scalars = Object.entries(value).filter(([, v]) => isScalar(v));
    if (scalars.length) parts.push(pairsTable(name, scalars));
    for (const [key, v] of Object.entries(value)) {
      if (isScalar(v) || v === null) continue;
      const view = memberView(`${name}-${key}`, v);
      if (view) parts.push(el('h4', {}, reportLabel(key)), view);
    }
  }
  if (!parts.length) return null;
  return el('section', { class: 'report-extra', 'data-section': name }, el('h3', {}, reportLabel(name)), parts);
}

// Every member of `report` not in `known`: sections in the order the service
// sent them, then the loose figures together.
export function extraSections(report, known) {
  const rest = Object.entries(report).filter(([key, v]) => !known.has(key) && v !== null && v !== undefined);
  const loose = rest.filter(([, v]) => isScalar(v));
  const sections = rest.filter(([, v]) => !isScalar(v)).map(([key, v]) => sectionView(key, v)).filter(Boolean);
  if (loose.length) {
    sections.push(el('section', { class: 'report-extra', 'data-section': 'figures' }, el('h3', {}, 'Другие показатели'), pairsTable('figures', loose)));
  }
  return sections;
}
