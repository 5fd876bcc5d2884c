// The teacher card's availability grid: the list the page sends for what was
// ticked (the smallest form), what it reads back, a reload showing the same
// ticks, and the service's refusals said on the page.
import { describe, test, before } from 'node:test';
import assert from 'node:assert/strict';
import { messageMatching } from './ui.mjs';

const TEACHER = 1;
const PATH = `/api/teacher/${TEACHER}/availability`;
const PARITIES = ['odd', 'even'];
const ALL_PAIRS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11];

// A list of entries as the blocked cells it means: sorted `week/day/pair`.
function cellsOf(list) {
  const cells = new Set();
  for (const e of list) {
    for (const week of e.Week === 'both' ? PARITIES : [e.Week]) {
      for (const p of e.Pairs.length ? e.Pairs : ALL_PAIRS) cells.add(`${week}/${e.Day}/${p}`);
    }
  }
  return [...cells].sort();
}

// The grid as shown in the chosen week: ticked and half-ticked boxes, and the ticked whole-day boxes.
async function gridState(page, view) {
  await page.check(`#availability-week-${view}`);
  return page.locator('#teacher-availability').evaluate((box) => ({
    ticked: [...box.querySelectorAll('tbody input:checked')].map((i) => `${i.dataset.day}/${i.dataset.pair}`).sort(),
    half: [...box.querySelectorAll('tbody input')].filter((i) => i.indeterminate).map((i) => `${i.dataset.day}/${i.dataset.pair}`).sort(),
    days: [...box.querySelectorAll('input.day-toggle:checked')].map((i) => i.dataset.day),
  }));
}

const box = (page, day, pair) => page.locator(`#teacher-availability tbody input[data-day="${day}"][data-pair="${pair}"]`);
const dayBox = (page, day) => page.locator(`#teacher-availability input.day-toggle[data-day="${day}"]`);
const pairs = (day, ps) => ps.map((p) => `${day}/${p}`);

async function openCard(stack) {
  const page = await stack().open(`/teachercard/?id=${TEACHER}`);
  await page.locator('#availability-state', { hasText: 'Сохранено' }).waitFor();
  return page;
}

export function availabilityTests(stack) {
  describe('teacher availability', () => {
    // What the page sends for what the service gave: [case, entries read, the list sent back, entries left out].
    const FORMS = [
      ['nothing blocked', [], [], 0],
      ['a whole day in both weeks', [{ Week: 'both', Day: 1, Pairs: [] }], [{ Week: 'both', Day: 1, Pairs: [] }], 0],
      ['two pairs of the odd week', [{ Week: 'odd', Day: 3, Pairs: [4, 3] }], [{ Week: 'odd', Day: 3, Pairs: [3, 4] }], 0],
      ['the same pair in each week becomes "both"',
        [{ Week: 'odd', Day: 2, Pairs: [5] }, { Week: 'even', Day: 2, Pairs: [5, 6] }],
        [{ Week: 'both', Day: 2, Pairs: [5] }, { Week: 'even', Day: 2, Pairs: [6] }], 0],
      ['every pair listed is the whole day', [{ Week: 'even', Day: 6, Pairs: ALL_PAIRS }], [{ Week: 'even', Day: 6, Pairs: [] }], 0],
      ['a whole odd day beside one even pair stays apart',
        [{ Week: 'odd', Day: 4, Pairs: [] }, { Week: 'even', Day: 4, Pairs: [2] }],
        [{ Week: 'odd', Day: 4, Pairs: [] }, { Week: 'even', Day: 4, Pairs: [2] }], 0],
      ['overlapping entries merge',
        [{ Week: 'both', Day: 5, Pairs: [] }, { Week: 'odd', Day: 5, Pairs: [1] }, { Week: 'odd', Day: 1, Pairs: [2] }],
        [{ Week: 'odd', Day: 1, Pairs: [2] }, { Week: 'both', Day: 5, Pairs: [] }], 0],
      ['a day, week or pair out of range is left out and counted',
        [{ Week: 'odd', Day: 7, Pairs: [1] }, { Week: 'weekly', Day: 1, Pairs: [] }, { Week: 'odd', Day: 2, Pairs: [12, 3] }, { Week: 'even', Day: 0, Pairs: [] }],
        [{ Week: 'odd', Day: 2, Pairs: [3] }], 4],
    ];

    test('the list sent is the smallest form of what is blocked', async () => {
      const page = await stack().open('/plan/');
      try {
        const results = await page.evaluate(async (cases) => {
          const { blockedOf, compactForm } = await import('/static/js/availability.js');
          return cases.map(([, entries]) => {
            const { blocked, skipped } = blockedOf({ Unavailable: entries });
            const form = compactForm(blocked);
            // What is sent reads back as the same blocked pairs.
            const again = compactForm(blockedOf(form).blocked);
            return { form, skipped, again };
          });
        }, FORMS);
        FORMS.forEach(([name, , expected, skipped], i) => {
          assert.deepEqual(results[i].form, { Unavailable: expected }, name);
          assert.equal(results[i].skipped, skipped, name);
          assert.deepEqual(results[i].again, results[i].form, `${name}: read back`);
        });
      } finally {
        await page.close();
      }
    });

    let unavailable = '';
    before(async () => {
      const reply = await fetch(stack().base + PATH);
      const text = await reply.text();
      let body = null;
      try { body = JSON.parse(text); } catch { /* not JSON */ }
      if (reply.status === 404 || !body || !Array.isArray(body.Unavailable)) {
        unavailable = `the service has no teacher availability yet: GET ${PATH} answered ${reply.status} ${text.trim().slice(0, 120)}`;
      }
    });
    const reset = () => stack().api(PATH, { method: 'PUT', body: JSON.stringify({ Unavailable: [] }) });

    test('ticking a whole day and two pairs of one week saves the smallest list, and a reload shows the same ticks', async (t) => {
      assert.equal(unavailable, '');
      await reset();
      let page = await openCard(stack);
      try {
        assert.deepEqual(await gridState(page, 'both'), { ticked: [], half: [], days: [] });
        assert.equal(await page.isDisabled('#availability-save'), true, 'nothing to save yet');
        // Monday whole in both weeks, Wednesday's pairs 3 and 4 in the odd week only.
        await page.check('#availability-week-both');
        await dayBox(page, 1).check();
        await page.check('#availability-week-odd');
        await box(page, 3, 3).check();
        await box(page, 3, 4).check();
        assert.match(await page.locator('#availability-state').textContent(), /несохранённые/);

        const sent = page.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith(PATH));
        await page.click('#availability-save');
        const body = JSON.parse((await sent).postData());
        const expected = [{ Week: 'both', Day: 1, Pairs: [] }, { Week: 'odd', Day: 3, Pairs: [3, 4] }];
        assert.deepEqual(body, { Unavailable: expected });
        await messageMatching(page, 'ok', /^Недоступность преподавателя сохранена/);
        const stored = await stack().api(PATH);
        assert.deepEqual(cellsOf(stored.Unavailable), cellsOf(expected));

        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        await page.locator('#availability-state', { hasText: 'Сохранено' }).waitFor();
        // [week shown, ticked, half-ticked, whole days]
        const SHOWN = [
          ['odd', [...pairs(1, ALL_PAIRS), ...pairs(3, [3, 4])], [], ['1']],
          ['even', pairs(1, ALL_PAIRS), [], ['1']],
          ['both', pairs(1, ALL_PAIRS), pairs(3, [3, 4]), ['1']],
        ];
        for (const [view, ticked, half, days] of SHOWN) {
          assert.deepEqual(await gridState(page, view), { ticked: ticked.sort(), half: half.sort(), days }, view);
        }
        await page.setViewportSize({ width: 1366, height: 768 });
        await page.locator('#teacher-availability').scrollIntoViewIfNeeded();
        await stack().screenshot(page, 'teachercard-availability', false);

        // Freeing Monday in the even week only leaves it to the odd week.
        await page.check('#availability-week-even');
        await dayBox(page, 1).uncheck();
        const again = page.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith(PATH));
        await page.click('#availability-save');
        assert.deepEqual(JSON.parse((await again).postData()),
          { Unavailable: [{ Week: 'odd', Day: 1, Pairs: [] }, { Week: 'odd', Day: 3, Pairs: [3, 4] }] });
        await messageMatching(page, 'ok', /^Недоступность преподавателя сохранена/);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
        await reset();
      }
    });

    test('a refused save says the service\'s reason and keeps the ticks', async (t) => {
      assert.equal(unavailable, '');
      await reset();
      const page = await openCard(stack);
      try {
        // [status, the service's reply, what the page says]
        const REFUSED = [
          [400, { Error: 'bad value of Day: 7' }, /не принял значение поля «день».*bad value of Day: 7/],
          [404, { Error: 'no such teacher' }, /не знает этого преподавателя.*no such teacher/],
          [401, { Error: 'unauthorized' }, /Сервер не разрешил запись/],
        ];
        let answer = null;
        await page.route(`**${PATH}`, (route) => (route.request().method() === 'PUT'
          ? route.fulfill({ status: answer[0], contentType: 'application/json', body: `${JSON.stringify(answer[1])}\n` })
          : route.continue()));
        await box(page, 2, 5).check();
        for (const refusal of REFUSED) {
          answer = refusal;
          await page.click('#availability-save');
          const text = await messageMatching(page, 'error', refusal[2]);
          assert.match(text, /^Недоступность не сохранена/);
          assert.equal(await page.locator('.messages .message.ok').count(), 0);
          assert.equal(await page.locator('.messages .message.error').count(), 1, 'one message for the latest refusal');
          assert.equal(await box(page, 2, 5).isChecked(), true, 'the tick stays for another try');
          assert.equal(await page.isEnabled('#availability-save'), true);
        }
        assert.deepEqual((await stack().api(PATH)).Unavailable, [], 'nothing was stored');
      } finally {
        await page.close();
      }
    });
  });
}
