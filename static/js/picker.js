// The "pick one record" bar of the card pages: a drop-down of names that also
// follows the address (?id=N), so a card can be linked and reloaded.
import { el } from './dom.js';

export function picker({ label, items, text, onPick }) {
  const select = el('select', { id: 'pick', name: 'pick' },
    el('option', { value: '' }, '— выберите —'),
    [...items].sort((a, b) => text(a).localeCompare(text(b), 'ru', { numeric: true }))
      .map((r) => el('option', { value: String(r.ID) }, text(r))));
  const bar = el('div', { class: 'card no-print' }, el('label', { class: 'field', for: 'pick' }, label, select));
  const pick = (id, push) => {
    select.value = id ? String(id) : '';
    const url = new URL(location.href);
    if (id) url.searchParams.set('id', id); else url.searchParams.delete('id');
    if (push) history.replaceState(null, '', url);
    onPick(items.find((r) => String(r.ID) === String(id)) || null);
  };
  select.addEventListener('change', () => pick(select.value, true));
  const initial = new URL(location.href).searchParams.get('id');
  return { element: bar, start: () => pick(initial && items.some((r) => String(r.ID) === initial) ? initial : '', false) };
}

export function details(pairs) {
  return el('dl', { class: 'details' }, pairs.flatMap(([term, value]) => [el('dt', {}, term), el('dd', {}, value ?? '—')]));
}
