// Every page loads without script errors; pages with a navigation bar mark
// themselves in it; /api/ has none. A screenshot of each is kept.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

// route, screenshot name, whether its page set has the navigation bar
export const PAGES = [
  ['/plan/', 'plan', true],
  ['/schedule/', 'schedule', true],
  ['/groupcard/', 'groupcard', true],
  ['/teachercard/', 'teachercard', true],
  ['/group/', 'group', true],
  ['/teacher/', 'teacher', true],
  ['/classroom/', 'classroom', true],
  ['/subject/', 'subject', true],
  ['/specialty/', 'specialty', true],
  ['/cycle/', 'cycle', true],
  ['/bellschedule/', 'bellschedule', true],
  ['/audit/', 'audit', true],
  ['/auth/', 'auth', true],
  ['/api/', 'api', false],
];

export function navigationTests(stack) {
  describe('every page', () => {
    for (const [route, name, hasNav] of PAGES) {
      test(`${route} loads cleanly and ${hasNav ? 'is marked in the navigation bar' : 'has no navigation bar'}`, async () => {
        const page = await stack().open(route);
        try {
          await stack().screenshot(page, name);
          const navs = await page.locator('nav.nav').count();
          if (hasNav) {
            assert.equal(navs, 1);
            const current = await page.$$eval('nav.nav a[aria-current="page"]', (as) => as.map((a) => new URL(a.href).pathname));
            assert.deepEqual(current, [route]);
          } else {
            assert.equal(navs, 0);
          }
          assert.deepEqual(page.problems, []);
        } finally {
          await page.close();
        }
      });
    }

    test('the navigation bar links every page, and each link opens a page of the service', async () => {
      const page = await stack().open('/plan/');
      try {
        const links = await page.$$eval('nav.nav .nav-links a', (as) => as.map((a) => new URL(a.href).pathname));
        assert.deepEqual([...links].sort(), PAGES.map(([route]) => route).sort());
        // /auth/ carries its own copy of the bar: it must say the same.
        const bar = (p) => p.$$eval('nav.nav a', (as) => as.map((a) => `${a.getAttribute('href')} ${a.textContent.trim()}`));
        const auth = await stack().open('/auth/');
        try { assert.deepEqual(await bar(auth), await bar(page)); } finally { await auth.close(); }
        for (const link of links) {
          const reply = await fetch(stack().base + link, { redirect: 'manual' });
          assert.equal(reply.status, 200, link);
        }
      } finally {
        await page.close();
      }
    });

    test('on a phone the menu is folded behind its button', async () => {
      const page = await stack().open('/teacher/');
      try {
        await page.setViewportSize({ width: 375, height: 740 });
        const link = page.locator('nav.nav .nav-links a[href="/classroom/"]');
        assert.equal(await link.isVisible(), false);
        await page.click('nav.nav .nav-toggle');
        assert.equal(await link.isVisible(), true);
        await stack().screenshot(page, 'teacher-phone');
        // The table scrolls inside its box instead of widening the page.
        const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
        assert.ok(overflow <= 0, `the page is ${overflow}px wider than the phone`);
      } finally {
        await page.close();
      }
    });
  });
}
