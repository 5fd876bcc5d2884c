// The week grid against the service's real generation: what the grid shows is
// checked slot by slot against the generated week the page received.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

const half = (row, i) => (row && row.Subject && row.Subject[i]
  ? { subject: row.Subject[i], teacher: row.Teacher[i], cabinet: row.Cabinet[i] } : null);

// Every (day, slot, group) of the week that holds a lesson, with its halves.
function lessonsOf(week) {
  const out = [];
  week.forEach((day, d) => (day || []).forEach((schedule) => schedule.Table.forEach((row, s) => {
    const halves = [half(row, 0), half(row, 1)];
    if (halves[0] || halves[1]) out.push({ day: d, slot: s + 1, group: schedule.Group, halves });
  })));
  return out;
}

// A new week from the input files; its day lists are indexed by day number, as the page's data-day.
async function generate(page) {
  await page.selectOption('#source', 'files');
  await page.locator('#generate:enabled').waitFor();
  const replied = page.waitForResponse((r) => r.url().includes('/api/schedule/week?') && r.status() !== 503);
  await page.click('#generate');
  const { Week: week } = JSON.parse(await (await replied).text());
  await page.locator('#week-status', { hasText: 'Сформировано' }).waitFor();
  return week;
}

const cell = (page, l) => page.locator(`section[data-day="${l.day}"] tr[data-slot="${l.slot}"] td[data-group="${l.group}"]`);

export function scheduleTests(stack) {
  describe('schedule', () => {
    let week = null;

    test('"Сформировать" shows every lesson of a known group in its own column', async () => {
      const page = await stack().open('/schedule/');
      try {
        week = await generate(page);
        assert.equal(week.length, 7);
        const known = stack().readInput('groups.json').map((g) => g.name);
        const lessons = lessonsOf(week);
        const group = known.find((name) => lessons.some((l) => l.group === name));
        assert.ok(group, 'the generated week gives a group of the input files some lessons');
        const subjects = new Set(stack().readInput('groups.json').find((g) => g.name === group).subjects.map((s) => s.name));

        const mine = lessons.filter((l) => l.group === group);
        for (const l of mine) {
          const text = await cell(page, l).textContent();
          for (const h of l.halves.filter(Boolean)) {
            assert.ok(subjects.has(h.subject), `${h.subject} is a subject of ${group}`);
            assert.ok(text.includes(h.subject) && text.includes(h.teacher) && text.includes(h.cabinet),
              `day ${l.day} slot ${l.slot}: "${text}" shows ${JSON.stringify(h)}`);
          }
          if (l.halves[0] && l.halves[1] && l.halves[0].subject !== l.halves[1].subject) {
            assert.equal(await cell(page, l).locator('.half').count(), 2, 'subgroups side by side');
          }
        }
        // Nothing is shown where the group has no lesson.
        const shownCells = await page.locator(`#grid td[data-group="${group}"]`).evaluateAll(
          (tds) => tds.filter((td) => td.textContent.trim() !== '').length);
        assert.equal(shownCells, mine.length);

        // The count under the grid agrees with the week.
        const countRow = page.locator('table[data-table="group-counts"] tbody tr', { has: page.locator(`td[data-key="name"]:text-is("${group}")`) });
        assert.equal(Number(await countRow.locator('td[data-key="total"]').textContent()), mine.length);
        await stack().screenshot(page, 'schedule-generated');

        // The week stays on the page after a reload.
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await page.locator(`#grid td[data-group="${group}"]`).evaluateAll(
          (tds) => tds.filter((td) => td.textContent.trim() !== '').length), mine.length);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    // Each filter leaves exactly the lessons it names: [select, what a lesson half is matched on,
    // the shown cells as day/slot/group]. The teacher and cabinet views are the compact
    // days-as-columns grid, a group's the grid of day tables.
    const dayTables = (page) => page.locator('#grid td.lesson').evaluateAll((tds) => tds
      .filter((td) => td.textContent.trim() !== '')
      .map((td) => ({ key: `${td.closest('section').dataset.day}/${td.closest('tr').dataset.slot}/${td.dataset.group}`, text: td.textContent })));
    const compactCells = (page) => page.locator('#grid table.compact .entry').evaluateAll((entries) => [...new Map(entries
      .map((e) => [`${e.closest('td').dataset.day}/${e.closest('tr').dataset.slot}/${e.dataset.group}`, e.textContent])).entries()]
      .map(([key, text]) => ({ key, text })));
    const FILTERS = [
      ['teacher', (l, h) => h.teacher, compactCells],
      ['cabinet', (l, h) => h.cabinet, compactCells],
      ['group', (l) => l.group, dayTables],
    ];
    for (const [kind, keyOf, shownOf] of FILTERS) {
      test(`the ${kind} filter leaves exactly the lessons of that ${kind}`, async () => {
        assert.ok(week, 'a week was generated');
        const page = await stack().open('/schedule/');
        try {
          const lessons = lessonsOf(week);
          const counts = new Map();
          for (const l of lessons) {
            for (const h of l.halves.filter(Boolean)) counts.set(keyOf(l, h), (counts.get(keyOf(l, h)) || 0) + 1);
          }
          // The busiest one, so the check covers many cells.
          const [value] = [...counts.entries()].sort((a, b) => b[1] - a[1])[0];
          await page.selectOption(`#filter-${kind}`, value);
          const expected = lessons.filter((l) => l.halves.some((h) => h && keyOf(l, h) === value))
            .map((l) => `${l.day}/${l.slot}/${l.group}`).sort();
          const shown = await shownOf(page);
          assert.deepEqual(shown.map((x) => x.key).sort(), expected);
          if (kind === 'group') for (const x of shown) assert.ok(x.key.endsWith(`/${value}`), `${x.key}: ${x.text}`);
          assert.equal(new URL(page.url()).searchParams.get(kind), value);
          await stack().screenshot(page, `schedule-${kind}-filter`);
        } finally {
          await page.close();
        }
      });
    }

    test('the printed timetable puts one group on each page', async () => {
      assert.ok(week, 'a week was generated');
      const page = await stack().open('/schedule/');
      try {
        const groups = [...new Set(week.flatMap((day) => (day || []).map((s) => s.Group)))];
        await page.emulateMedia({ media: 'print' });
        assert.equal(await page.locator('#grid').isVisible(), false);
        const printed = await page.locator('#print-view .print-group').evaluateAll((sections) => sections.map((s) => ({
          group: s.dataset.group, breakAfter: getComputedStyle(s).breakAfter, visible: s.offsetParent !== null || getComputedStyle(s).display !== 'none',
        })));
        assert.deepEqual(printed.map((p) => p.group).sort(), [...groups].sort());
        assert.ok(printed.slice(0, -1).every((p) => p.breakAfter === 'page' && p.visible), JSON.stringify(printed));
        await stack().screenshot(page, 'schedule-print');
        // On paper: exactly one sheet per group, none spilling onto a second.
        const pdf = (await page.pdf({ preferCSSPageSize: true, printBackground: false })).toString('latin1');
        const sheets = pdf.match(/\/Type\s*\/Page(?![a-z])/g) || [];
        assert.equal(sheets.length, groups.length);
      } finally {
        await page.close();
      }
    });
  });
}
