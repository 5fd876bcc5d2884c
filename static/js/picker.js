// The "pick one record" bar of the card pages: a drop-down of names with search
// inside, that also follows the address (?id=N), so a card can be linked and reloaded.
import { el } from './dom.js';
import { combo } from './combo.js';

export function picker({ label, items, text, onPick }) {
  const pick = (id, push) => {
    const url = new URL(location.href);
    if (id) url.searchParams.set('id', id); else url.searchParams.delete('id');
    if (push) history.replaceState(null, '', url);
    onPick(items.find((r) => String(r.ID) === String(id)) || null);
  };
  const box = combo({ name: 'pick', id: 'pick', items, label: text, ariaLabel: label, onChange: (id) => pick(id, true) });
  const bar = el('div', { class: 'card no-print picker' }, el('label', { class: 'field', for: 'pick' }, label, box));
  const initial = new URL(location.href).searchParams.get('id');
  return {
    element: bar,
    start: () => {
      const id = initial && items.some((r) => String(r.ID) === initial) ? initial : '';
      box.value = id;
      pick(id, false);
    },
  };
}

export function details(pairs) {
  return el('dl', { class: 'details' }, pairs.flatMap(([term, value]) => [el('dt', {}, term), el('dd', {}, value ?? '—')]));
}
