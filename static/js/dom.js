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

// Shows a message at the top of the page. Errors stay until closed;
// confirmations fade after a few seconds.
export function showMessage(text, kind = 'ok') {
  const close = el('button', { type: 'button', title: 'Закрыть', 'aria-label': 'Закрыть' }, '×');
  const item = el('div', { class: `message ${kind}`, role: kind === 'error' ? 'alert' : 'status' },
    el('span', {}, text), close);
  close.addEventListener('click', () => item.remove());
  messageBox().append(item);
  if (kind !== 'error') setTimeout(() => item.remove(), 6000);
  return item;
}

export function showError(error) {
  return showMessage(error && error.message ? error.message : String(error), 'error');
}

export function clearMessages() {
  messageBox().replaceChildren();
}
