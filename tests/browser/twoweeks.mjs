// The two-week timetable on the pages: the odd/even switch of the schedule page
// (the grid, the teacher view, the counts, the workbook link and the address
// follow it), the notice of a search the time cap stopped, and a reply of one
// week shown as before. (Both weeks on the cards: versions.mjs, from the
// published version.)
import { describe, test, before } from 'node:test';
import assert from 'node:assert/strict';

// A busy service's 503 is asked again by the page: wait for the week itself.
const weekReply = (page) => page.waitForResponse((r) => r.url().includes('/api/schedule/week?') && r.status() !== 503)
  .then(async (r) => ({ url: new URL(r.url()), body: JSON.parse(await r.text()) }));

// Every `day/slot/group` of a week that holds a lesson.
const lessonKeys = (week, keep = () => true) => week.flatMap((day, d) => (day || []).flatMap((s) => (s.Table || [])
  .map((row, i) => ({ row, key: `${d}/${i + 1}/${s.Group}` }))
  .filter(({ row }) => (row.Subject[0] || row.Subject[1]) && keep(s, row))
  .map(({ key }) => key))).sort();

// The filled cells of the grid of day tables, as `day/slot/group`.
const gridKeys = (page) => page.locator('#grid td.lesson').evaluateAll((tds) => tds
  .filter((td) => td.textContent.trim() !== '')
  .map((td) => `${td.closest('section').dataset.day}/${td.closest('tr').dataset.slot}/${td.dataset.group}`).sort());

// The runner prints the reason beside the test: "# SKIP <reason>".
function skipWith(t, reason) {
  t.skip(reason);
}

// A new two-week week from the database in the complete mode, through the page's controls.
async function generateTwoWeeks(page) {
  await page.selectOption('#source', 'db');
  await page.check('#mode-complete');
  await page.locator('#generate:enabled').waitFor();
  // Changing the mode or source asks again for the shown week (with its seed):
  // wait for the new week itself, asked without a seed.
  const replied = page.waitForResponse((r) => {
    const url = new URL(r.url());
    return url.pathname === '/api/schedule/week' && r.status() !== 503 && !url.searchParams.has('seed') &&
      url.searchParams.get('mode') === 'complete' && url.searchParams.get('source') === 'db';
  }).then(async (r) => ({ url: new URL(r.url()), body: JSON.parse(await r.text()) }));
  await page.click('#generate');
  const reply = await replied;
  await page.locator('#week-status', { hasText: `номер ${reply.body.Seed}` }).waitFor();
  return reply;
}

export function twoWeekTests(stack) {
  describe('two-week timetable', () => {
    // Why the two-week tests cannot run on this service, or '' when they can.
    let noTwoWeeks = '';
    before(async () => {
      const reply = await stack().api('/api/schedule/week?mode=complete&source=db&seed=1');
      if (!reply || !Array.isArray(reply.Weeks)) {
        noTwoWeeks = 'the service answers the complete mode from the database with no "Weeks" (two-week planning not merged yet)';
      }
    });

    test('a reply of one week shows no odd/even switch and asks the workbook as before', async () => {
      const page = await stack().open('/schedule/');
      try {
        await page.selectOption('#source', 'files');
        await page.check('#mode-described');
        await page.locator('#reproduce:enabled').waitFor();
        await page.fill('#seed', '3');
        const replied = weekReply(page);
        await page.click('#reproduce');
        const { url, body } = await replied;
        await page.locator('#week-status', { hasText: 'номер 3' }).waitFor();
        assert.equal(url.searchParams.get('weeks'), null, 'the page asks for the service\'s default');
        assert.equal(body.Weeks, undefined, 'the described mode from the files is one week');
        assert.equal(await page.locator('#parity').isVisible(), false);
        assert.equal(await page.locator('#shown-parity').count(), 0);
        assert.equal(await page.locator('#cut-notice').isVisible(), false);
        assert.deepEqual(await gridKeys(page), lessonKeys(body.Week));
        const href = new URL(await page.getAttribute('#download', 'href'), stack().base);
        assert.equal(href.searchParams.get('weeks'), null);
        assert.equal(new URL(page.url()).searchParams.get('parity'), null);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('the odd/even switch shows each week, labelled, and the views, address and workbook follow it', async (t) => {
      assert.equal(noTwoWeeks, '');
      const page = await stack().open('/schedule/');
      try {
        const { body } = await generateTwoWeeks(page);
        assert.equal(body.Weeks.length, 2);
        assert.deepEqual(body.Week, body.Weeks[0], '"Week" is the odd week');
        const [odd, even] = body.Weeks;

        // The switch and its labels; the odd week first.
        assert.equal(await page.locator('#parity').isVisible(), true);
        assert.equal((await page.locator('label[for="parity-odd"]').textContent()).trim(), 'нечётная неделя');
        assert.equal((await page.locator('label[for="parity-even"]').textContent()).trim(), 'чётная неделя');
        assert.equal(await page.isChecked('#parity-odd'), true);
        assert.equal((await page.locator('#shown-parity').textContent()).trim(), 'нечётная неделя');
        assert.deepEqual(await gridKeys(page), lessonKeys(odd));
        const oddText = await page.locator('#grid').textContent();

        await page.check('#parity-even');
        await page.locator('#shown-parity[data-parity="even"]').waitFor();
        assert.equal((await page.locator('#shown-parity').textContent()).trim(), 'чётная неделя');
        assert.deepEqual(await gridKeys(page), lessonKeys(even));
        if (JSON.stringify(odd) !== JSON.stringify(even)) assert.notEqual(await page.locator('#grid').textContent(), oddText);
        assert.match(await page.locator('#counts h2').textContent(), /чётная неделя/);
        assert.doesNotMatch(await page.locator('#counts h2').textContent(), /нечётная/);
        assert.equal(new URL(page.url()).searchParams.get('parity'), 'even');

        // The workbook is asked for both weeks.
        const href = new URL(await page.getAttribute('#download', 'href'), stack().base);
        assert.deepEqual([href.searchParams.get('weeks'), href.searchParams.get('seed')], ['2', String(body.Seed)]);
        const workbook = await fetch(href);
        assert.equal(workbook.status, 200);
        assert.equal(Buffer.from(await workbook.arrayBuffer()).subarray(0, 2).toString('latin1'), 'PK');

        // A teacher's view shows that teacher's lessons of the week switched to.
        const teachers = new Map();
        for (const week of body.Weeks) {
          for (const day of week) {
            for (const s of day || []) for (const row of s.Table) for (const who of new Set(row.Teacher.filter(Boolean))) teachers.set(who, (teachers.get(who) || 0) + 1);
          }
        }
        const [teacher] = [...teachers.entries()].sort((a, b) => b[1] - a[1])[0];
        await page.selectOption('#filter-teacher', teacher);
        const compact = () => page.locator('#grid table.compact .entry').evaluateAll((entries) => [...new Set(entries
          .map((e) => `${e.closest('td').dataset.day}/${e.closest('tr').dataset.slot}/${e.dataset.group}`))].sort());
        const teaches = (s, row) => row.Teacher.includes(teacher);
        assert.deepEqual(await compact(), lessonKeys(even, teaches));
        await page.check('#parity-odd');
        await page.locator('#shown-parity[data-parity="odd"]').waitFor();
        assert.deepEqual(await compact(), lessonKeys(odd, teaches));
        await page.selectOption('#filter-teacher', '');

        // The choice of week stays after a reload.
        await page.check('#parity-even');
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await page.isChecked('#parity-even'), true);
        assert.deepEqual(await gridKeys(page), lessonKeys(even));
        await page.setViewportSize({ width: 1366, height: 768 });
        await stack().screenshot(page, 'schedule-even-week', false);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    describe('a search the time cap stopped', () => {
      const SEEDS = [1, 2, 3, 4, 5, 6, 7, 8];
      let replies = [];
      before(async () => {
        replies = [];
        for (const seed of SEEDS) replies.push(await stack().api(`/api/schedule/week?mode=complete&source=db&seed=${seed}`));
      });
      const noCut = () => (replies.every((r) => r && typeof r.Cut === 'boolean') ? ''
        : 'the service\'s weeks carry no "Cut" (the time cap\'s notice not merged yet)');

      // [what the reply says, the notice shown]
      const CASES = [[false, false], [true, true]];
      for (const [cut, shown] of CASES) {
        test(`a week with "Cut": ${cut} ${shown ? 'says the search was stopped' : 'shows no notice'}`, async (t) => {
          assert.equal(noCut(), '');
          const at = replies.findIndex((r) => r.Cut === cut);
          if (at < 0) {
            skipWith(t, `none of seeds ${SEEDS.join(', ')} of the demo college gave "Cut": ${cut}`);
            return;
          }
          const page = await stack().open(`/schedule/?mode=complete&source=db&seed=${SEEDS[at]}`);
          try {
            await page.locator('#week-status', { hasText: `номер ${SEEDS[at]}` }).waitFor();
            assert.equal(await page.locator('#cut-notice').isVisible(), shown);
            if (shown) {
              assert.match(await page.locator('#cut-notice').textContent(), /Поиск остановлен по времени: это не окончательная неделя/);
              assert.match(await page.locator('#week-status').textContent(), /поиск остановлен по времени/);
              assert.equal(await page.locator('.messages .message.ok').count(), 0);
            }
          } finally {
            await page.close();
          }
        });
      }
    });
  });
}
