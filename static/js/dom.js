// Small DOM helpers shared by the pages: element building and the message strip.

export function el(tag, attrs = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs || {})) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key === 'dataset') Object.assign(node.dataset, value);
    else if (key.startsWith('on') && typeof value === 'function') node.addEventListener(key.slice(2), value);
    else if (value === true) node.setAttribute(key, '');
    else node.setAttribute(key, value);
  }
  for (const child of children.flat()) {
    if (child === undefined || child === null || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

function messageBox() {
  let box = document.querySelector('.messages');
  if (!box) {
    box = el('div', { class: 'messages', role: 'status', 'aria-live': 'polite' });
    const main = document.querySelector('main') || document.body;
    main.prepend(box);
  }
  return box;
}

// Shows a message at the top of the page. One message per problem: a message
// with the same key (by default its kind and text) replaces the earlier one
// instead of stacking under it. A form passes its own key, so its latest outcome
// is the only one shown. Errors stay until closed; confirmations fade.
// `link` ({ href, text }) adds a link after the text.
export function showMessage(text, kind = 'ok', { key, link } = {}) {
  const id = key || `${kind}:${text}`;
  const box = messageBox();
  for (const old of box.querySelectorAll('.message')) {
    if (old.dataset.key === id) old.remove();
  }
  const close = el('button', { type: 'button', title: 'Закрыть', 'aria-label': 'Закрыть' }, '×');
  const item = el('div', { class: `message ${kind}`, role: kind === 'error' ? 'alert' : 'status', dataset: { key: id } },
    el('span', {}, text, link ? [' ', el('a', { href: link.href }, link.text)] : null), close);
  close.addEventListener('click', () => item.remove());
  box.append(item);
  if (kind !== 'error') setTimeout(() => item.remove(), 6000);
  return item;
}

export function showError(error, options = {}) {
  const text = error && error.message ? error.message : String(error);
  return showMessage(text, 'error', { link: error && error.link, ...options });
}

// Removes the message of a key (a form's, after it succeeded), or all of them.
export function clearMessages(key) {
  const box = messageBox();
  if (!key) { box.replaceChildren(); return; }
  for (const old of box.querySelectorAll('.message')) {
    if (old.dataset.key === key) old.remove();
  }
}

// A problem of one field, said beside it: the field is highlighted and the text
// stays until the field is changed or the problem is gone.
export function markField(input, text) {
  const holder = input.closest('label, td, .field-box') || input.parentElement;
  let note = holder.querySelector(':scope > .field-error');
  if (!note) {
    note = el('span', { class: 'field-error', role: 'alert' });
    holder.append(note);
  }
  note.textContent = text;
  holder.classList.add('invalid');
  input.setAttribute('aria-invalid', 'true');
  const clear = () => clearField(input);
  input.addEventListener('input', clear, { once: true });
  input.addEventListener('change', clear, { once: true });
}

export function clearField(input) {
  const holder = input.closest('label, td, .field-box') || input.parentElement;
  holder.querySelector(':scope > .field-error')?.remove();
  holder.classList.remove('invalid');
  input.removeAttribute('aria-invalid');
}
