import { getToken } from './api.js';

// Marks the current page in the navigation bar (the templates get no data, so
// the page finds itself by its address) and opens the menu on narrow screens.
function markCurrent() {
  const nav = document.querySelector('nav.nav');
  if (!nav) return;
  const here = location.pathname;
  for (const link of nav.querySelectorAll('.nav-links a')) {
    if (new URL(link.href, location.href).pathname === here) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  const toggle = nav.querySelector('.nav-toggle');
  toggle?.addEventListener('click', () => {
    const open = nav.classList.toggle('open');
    toggle.setAttribute('aria-expanded', String(open));
  });
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', markCurrent);
else markCurrent();

// What only an admin may do (publishing, the change log) is hidden from a token
// that is not one, and every write (forms, edits, saving) from a viewer's token;
// the service refuses them anyway, this only spares the click. Without a token
// the write controls stay, so that the refusal can point to the token page.
async function markRole() {
  try {
    const headers = { Accept: 'application/json' };
    const token = getToken();
    if (token) headers.Authorization = `Bearer ${token}`;
    const reply = await fetch('/api/role', { headers });
    if (!reply.ok) return;  // under the rule `all` without a token: keep everything shown
    const { Rule, Role } = await reply.json();
    const root = document.documentElement.dataset;
    root.mayAdmin = String(Rule === 'off' || Role === 'admin');
    root.mayWrite = String(Rule === 'off' || Role !== 'viewer');
  } catch {
    // No answer: nothing is hidden, and the service says why when it refuses.
  }
}
markRole();
