// A drop-down with a search box inside, for lists of some hundreds of names
// (teachers, groups, rooms): the entries are sorted by name, typing narrows them
// (every typed word must occur, "ё" matches "е"), and only the first matches are
// drawn, so a long list stays quick. Keyboard: arrows, Enter, Escape.
//
//   combo({ name, items, label, value, none, id, ariaLabel, onChange })
// returns an element whose `value` is the chosen id as text ('' when nothing is
// chosen; '0' for the "none" entry when `none` is given).
import { el } from './dom.js';

const SHOWN = 50;
const collator = new Intl.Collator('ru', { numeric: true, sensitivity: 'base' });
const fold = (s) => String(s).toLocaleLowerCase('ru').replace(/ё/g, 'е');
let counter = 0;

// The open list floats above the page and follows its box when the page scrolls;
// one listener serves every drop-down, as at most one is open.
let openPlace = null;
window.addEventListener('scroll', () => openPlace?.(), true);
window.addEventListener('resize', () => openPlace?.());

export function combo({ name, items, label, value = '', none, id, ariaLabel, onChange }) {
  const listId = `combo-list-${++counter}`;
  const entries = [...items]
    .map((item) => ({ value: String(item.ID), text: label(item) }))
    .sort((a, b) => collator.compare(a.text, b.text));
  if (none) entries.unshift({ value: '0', text: none, none: true });
  for (const entry of entries) entry.folded = fold(entry.text);

  const input = el('input', {
    type: 'text', class: 'combo-input', id: id || null, role: 'combobox', autocomplete: 'off',
    'aria-autocomplete': 'list', 'aria-expanded': 'false', 'aria-controls': listId,
    'aria-label': ariaLabel || null, placeholder: 'найти по названию…', spellcheck: 'false',
  });
  const list = el('ul', { class: 'combo-list', id: listId, role: 'listbox', hidden: true });
  const root = el('div', { class: 'combo', dataset: { name } }, input, list);
  let current = '';
  let shown = [];
  let active = -1;

  const textOf = (v) => {
    const entry = entries.find((e) => e.value === v);
    if (entry) return entry.text;
    return v && v !== '0' ? `№${v} (нет в справочнике)` : '';
  };

  function set(v, notify) {
    current = v === undefined || v === null ? '' : String(v);
    input.value = textOf(current);
    root.dataset.value = current;
    if (notify && onChange) onChange(current);
  }

  function place() {
    const box = input.getBoundingClientRect();
    list.style.left = `${box.left}px`;
    list.style.top = `${box.bottom + 2}px`;
    list.style.minWidth = `${box.width}px`;
  }

  function draw() {
    const words = fold(input.value).split(/\s+/).filter(Boolean);
    const matching = input.value === textOf(current) ? entries
      : entries.filter((e) => words.every((w) => e.folded.includes(w)));
    shown = matching.slice(0, SHOWN);
    active = Math.max(0, shown.findIndex((e) => e.value === current));
    list.replaceChildren(...shown.map((entry, i) => el('li', {
      role: 'option', id: `${listId}-${i}`, class: entry.none ? 'none' : null,
      'aria-selected': String(entry.value === current), dataset: { value: entry.value },
    }, entry.text)));
    if (matching.length > SHOWN) {
      list.append(el('li', { class: 'more', 'aria-disabled': 'true' }, `…и ещё ${matching.length - SHOWN}: уточните поиск`));
    }
    if (!matching.length) list.append(el('li', { class: 'more', 'aria-disabled': 'true' }, 'Ничего не найдено'));
    highlight();
  }

  function highlight() {
    list.querySelectorAll('[role="option"]').forEach((li, i) => li.classList.toggle('active', i === active));
    const li = list.querySelector('[role="option"].active');
    if (li) {
      input.setAttribute('aria-activedescendant', li.id);
      li.scrollIntoView({ block: 'nearest' });
    } else {
      input.removeAttribute('aria-activedescendant');
    }
  }

  function open() {
    if (!list.hidden) return;
    openPlace = place;
    list.hidden = false;
    input.setAttribute('aria-expanded', 'true');
    place();
    draw();
  }

  function close(restore = true) {
    if (openPlace === place) openPlace = null;
    list.hidden = true;
    input.setAttribute('aria-expanded', 'false');
    if (restore) input.value = textOf(current);
  }

  function pick(entry) {
    close(false);
    set(entry.value, entry.value !== current);
  }

  input.addEventListener('focus', () => { input.select(); open(); });
  input.addEventListener('click', open);
  input.addEventListener('input', () => { open(); draw(); });
  input.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (list.hidden) { open(); return; }
      active = Math.min(shown.length - 1, Math.max(0, active + (e.key === 'ArrowDown' ? 1 : -1)));
      highlight();
    } else if (e.key === 'Enter' && !list.hidden) {
      e.preventDefault();
      e.stopPropagation();
      if (shown[active]) pick(shown[active]);
    } else if (e.key === 'Escape' && !list.hidden) {
      e.stopPropagation();
      close();
    }
  });
  input.addEventListener('blur', () => close());
  // mousedown, not click: the input must not lose its focus (and close) first.
  list.addEventListener('mousedown', (e) => {
    e.preventDefault();
    const li = e.target.closest('[role="option"]');
    if (li) pick(shown.find((x) => x.value === li.dataset.value));
  });
  Object.defineProperty(root, 'value', { get: () => current, set: (v) => set(v, false) });
  root.focus = () => input.focus();
  root.input = input;
  set(value, false);
  return root;
}
