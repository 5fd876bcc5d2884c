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
