// The students' view of the published timetable on a 360 px wide phone: nothing
// may be wider than the screen, long subject names included, and the print
// version keeps the page's content without the back office's navigation.
import { describe, test, before } from 'node:test';
import assert from 'node:assert/strict';

const LONG_SUBJECT = 'МДК.01.01 Разработка программных модулей программного обеспечения для компьютерных систем';

// Two weeks of the demo group ИС-21 (id 2) with a whole-group and a half's lesson.
function publishedWeeks() {
  const empty = () => ({ Subject: ['', ''], Teacher: ['', ''], Cabinet: ['', ''] });
  const whole = (s, t, c) => ({ Subject: [s, s], Teacher: [t, t], Cabinet: [c, c] });
  const day = (n, rows) => {
    const table = Array.from({ length: 11 }, empty);
    for (const [pair, row] of Object.entries(rows)) table[Number(pair) - 1] = row;
    return [{ Day: n, Group: 'ИС-21', Table: table }];
  };
  const odd = [null, day(1, { 1: whole(LONG_SUBJECT, 'Петров С.А.', '214'),
    2: { Subject: ['Информатика', ''], Teacher: ['Иванова М.П.', ''], Cabinet: ['Лаборатория сетей 101', ''] } }),
  day(2, { 3: whole('История', 'Смирнова Е.В.', '102') }), null, null, null, null];
  const even = [null, null, day(2, { 1: whole('Математика', 'Иванова М.П.', '101') }), null, null, null, null];
  return [odd, even];
}

const quoted = (text) => `'${text.replace(/\\/g, '\\\\').replace(/'/g, "\\'")}'`;

// The elements that reach past the window's sides.
const overflowing = (page) => page.evaluate(() => {
  const width = document.documentElement.clientWidth;
  return [...document.querySelectorAll('body, body *')]
    .filter((e) => { const r = e.getBoundingClientRect(); return r.width > 0 && (r.right > width + 0.5 || r.left < -0.5); })
    .map((e) => `${e.tagName.toLowerCase()}.${e.className}: ${Math.round(e.getBoundingClientRect().right)}px`);
});

export function viewTests(stack) {
  describe('timetable view for students', () => {
    before(() => {
      const body = JSON.stringify(publishedWeeks());
      stack().sql(`INSERT INTO timetableversion (created, mode, source, weeks, body) VALUES
        ('2026-09-01T08:00:00Z', 'complete', 'db', 2, ${quoted(body)})`);
      stack().sql(`INSERT INTO timetablepublication (id_version, published_at, published_by, term_start, term_weeks, holidays)
        SELECT MAX(id), '2026-09-01T08:30:00Z', 'office', '2026-09-07', 18, '[]' FROM timetableversion`);
    });

    test('the group view fits a 360 px wide phone and prints without the navigation', async () => {
      const page = await stack().context.newPage();
      const problems = [];
      page.on('pageerror', (e) => problems.push(`script error: ${e.message}`));
      page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
      await page.setViewportSize({ width: 360, height: 740 });
      const reply = await page.goto(`${stack().base}/view/group/2?date=2026-09-07`);
      assert.equal(reply.status(), 200);
      await page.locator('.view-subject', { hasText: 'МДК.01.01' }).first().waitFor();
      assert.deepEqual(await overflowing(page), []);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth),
        'no horizontal scrolling');
      assert.equal(await page.locator('nav').count(), 0, 'no navigation bar of the back office');
      await stack().screenshot(page, 'view-group-360');

      await page.emulateMedia({ media: 'print' });
      assert.deepEqual(await overflowing(page), []);
      assert.ok(await page.locator('.view-lesson').count() >= 3, 'the lessons are printed');
      assert.deepEqual(problems, []);
      await page.close();
    });

    test('the teacher view fits the phone too', async () => {
      const page = await stack().context.newPage();
      await page.setViewportSize({ width: 360, height: 740 });
      const reply = await page.goto(`${stack().base}/view/teacher/2?date=2026-09-07`);
      assert.equal(reply.status(), 200);
      await page.locator('.view-lesson').first().waitFor();
      assert.deepEqual(await overflowing(page), []);
      await page.close();
    });
  });
}
