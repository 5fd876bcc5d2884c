// The generated week's controls on the schedule page: the mode switch and the
// report beside the grid, replaying a week by its seed, the XLSX link and the
// printout's stamp.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

const weekReply = (page) => page.waitForResponse((r) => r.url().includes('/api/schedule/week?') && r.status() !== 503)
  .then(async (r) => ({ url: new URL(r.url()), body: JSON.parse(await r.text()) }));

// The input files as the source; a shown week is made again from them, so wait for it.
async function useFiles(page) {
  await page.selectOption('#source', 'files');
  await page.locator('#reproduce:enabled').waitFor();
}

// Replays `seed` in `mode` from the input files through the page's own controls.
async function replay(page, mode, seed) {
  await useFiles(page);
  await page.check(`#mode-${mode}`);
  await page.locator('#reproduce:enabled').waitFor();
  await page.fill('#seed', String(seed));
  const replied = weekReply(page);
  await page.click('#reproduce');
  const reply = await replied;
  await page.locator('#week-status', { hasText: `номер ${seed}` }).waitFor();
  return reply;
}

const summary = (page) => page.locator('#report-summary').textContent();
const unplacedRows = (page) => page.locator('#report table[data-table="unplaced"] tbody tr').evaluateAll((trs) => trs.map((tr) => ({
  group: tr.dataset.group, subject: tr.dataset.subject, reason: tr.querySelector('td[data-key="reason"]').textContent,
})));

export function scheduleWeekTests(stack) {
  describe('generated week', () => {
    let seed = null; // a seed whose described week leaves lessons out

    test('the described mode lists the units it left out, each with its reason', async () => {
      for (let s = 1; s <= 50 && seed === null; s++) {
        const reply = await stack().api(`/api/schedule/week?mode=described&source=files&seed=${s}`);
        if (reply.Report.Unplaced > 0) seed = s;
      }
      assert.ok(seed, 'some seed leaves the described mode short of the input files');
      const page = await stack().open('/schedule/');
      try {
        const { url, body } = await replay(page, 'described', seed);
        assert.equal(url.searchParams.get('seed'), String(seed));
        assert.equal(body.Mode, 'described');
        const r = body.Report;
        assert.match(await summary(page), new RegExp(`Размещено ${r.Placed} из ${r.Required} пар, не размещено ${r.Unplaced}`));
        const rows = await unplacedRows(page);
        assert.deepEqual(rows.map((x) => `${x.group}/${x.subject}`), r.Reasons.map((x) => `${x.Group}/${x.Subject}`));
        rows.forEach((x, i) => assert.ok(x.reason.includes(r.Reasons[i].Reason), x.reason));
        assert.match(await page.locator('#report-violations').textContent(), r.Violations.Total ? new RegExp(`Всего: ${r.Violations.Total}`) : /Нарушений нет/);
        // The message says the week is short, not that all went well.
        assert.equal(await page.locator('.messages .message.ok').count(), 0);
        await page.setViewportSize({ width: 1366, height: 768 });
        await stack().screenshot(page, 'schedule-described-report', false);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('switching the mode makes the same seed again in the other mode and the report follows', async () => {
      assert.ok(seed, 'a short described week was found');
      const page = await stack().open('/schedule/');
      try {
        await replay(page, 'described', seed);
        const before = await summary(page);
        const replied = weekReply(page);
        await page.check('#mode-complete');
        const { url, body } = await replied;
        assert.equal(url.searchParams.get('seed'), String(seed));
        assert.equal(url.searchParams.get('mode'), 'complete');
        await page.locator('#week-status', { hasText: 'полный перебор' }).waitFor();
        const after = await summary(page);
        assert.notEqual(after, before);
        assert.match(after, new RegExp(`Размещено ${body.Report.Placed} из ${body.Report.Required} пар`));
        assert.equal(await unplacedRows(page).then((rows) => rows.length), body.Report.Reasons.length);
        // A week with nothing to list (no windows, no violations) leaves those parts short, not "null".
        assert.doesNotMatch(await page.locator('#report').textContent(), /null|undefined|NaN/);
        assert.equal(await page.inputValue('#seed'), String(seed));
      } finally {
        await page.close();
      }
    });

    test('the controls are locked while a week is being made, so a choice made meanwhile is not undone by its reply', async () => {
      const page = await stack().open('/schedule/');
      try {
        await replay(page, 'described', 7);
        // Hold the next reply back long enough to try the controls.
        let release;
        const held = new Promise((resolve) => { release = resolve; });
        await page.route('**/api/schedule/week?*', async (route) => { await held; await route.continue(); });
        const replied = weekReply(page);
        let locked = [];
        try {
          await page.selectOption('#source', 'db');
          locked = await page.$$eval('#seed, #source, input[name="mode"], #generate, #reproduce', (xs) => xs.map((x) => x.disabled));
        } finally {
          release();
        }
        await replied;
        await page.unroute('**/api/schedule/week?*');
        assert.ok(locked.length > 4 && locked.every(Boolean), `every control locked: ${locked}`);
        // Asked once the controls are free again, the choice holds.
        const again = weekReply(page);
        await page.check('#mode-complete');
        await page.fill('#seed', '11');
        const { url } = await again;
        assert.deepEqual([url.searchParams.get('mode'), url.searchParams.get('source'), url.searchParams.get('seed')], ['complete', 'db', '7']);
        await page.locator('#week-status', { hasText: 'полный перебор' }).waitFor();
        assert.equal(await page.isChecked('#mode-complete'), true);
        assert.equal(await page.inputValue('#seed'), '11', 'the seed typed after the reply stays');
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('the seed field replays the shown week, and refuses what is not a seed', async () => {
      const page = await stack().open('/schedule/');
      try {
        await useFiles(page);
        let replied = weekReply(page);
        await page.click('#generate');
        const first = (await replied).body;
        await page.locator('#week-status', { hasText: `номер ${first.Seed}` }).waitFor();
        assert.equal(await page.inputValue('#seed'), String(first.Seed));
        const firstGrid = await page.locator('#grid').textContent();

        replied = weekReply(page);
        await page.click('#generate');
        const second = (await replied).body;
        await page.locator('#week-status', { hasText: `номер ${second.Seed}` }).waitFor();

        const again = (await replay(page, first.Mode, first.Seed)).body;
        assert.deepEqual(again.Week, first.Week);
        assert.equal(await page.locator('#grid').textContent(), firstGrid);

        // Not a number: said at the field, nothing asked of the service.
        let asked = false;
        page.on('request', (r) => { if (r.url().includes('/api/schedule/week')) asked = true; });
        await page.fill('#seed', '12a');
        await page.click('#reproduce');
        await page.locator('.invalid .field-error', { hasText: 'целое число' }).waitFor();
        assert.equal(asked, false);
      } finally {
        await page.close();
      }
      // An address naming no valid seed: the service refuses, the page says which parameter.
      const bad = await stack().open('/schedule/?seed=12a');
      try {
        const text = await bad.locator('.messages .message.error').first().textContent();
        assert.match(text, /неверное значение параметра «номер недели»/);
      } finally {
        await bad.close();
      }
    });

    test('"Скачать XLSX" fetches the workbook of the shown week', async () => {
      assert.ok(seed, 'a short described week was found');
      const page = await stack().open('/schedule/');
      try {
        await replay(page, 'described', seed);
        const href = await page.getAttribute('#download', 'href');
        const params = new URL(href, stack().base).searchParams;
        assert.deepEqual([params.get('mode'), params.get('source'), params.get('seed')], ['described', 'files', String(seed)]);
        const reply = await fetch(new URL(href, stack().base));
        assert.equal(reply.status, 200);
        assert.equal(reply.headers.get('content-type'), 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
        assert.match(reply.headers.get('content-disposition') || '', /attachment/);
        const bytes = Buffer.from(await reply.arrayBuffer());
        assert.equal(bytes.subarray(0, 2).toString('latin1'), 'PK');
      } finally {
        await page.close();
      }
    });

    test('every printed sheet names the mode and the seed, and a teacher\'s week prints alone', async () => {
      assert.ok(seed, 'a short described week was found');
      const page = await stack().open('/schedule/');
      try {
        const { body } = await replay(page, 'described', seed);
        await page.emulateMedia({ media: 'print' });
        const stamps = await page.locator('#print-view .print-group').evaluateAll((sheets) => sheets.map((s) => {
          const stamp = s.querySelector('.stamp');
          return stamp && getComputedStyle(stamp).display !== 'none' ? stamp.textContent : '';
        }));
        assert.ok(stamps.length > 1);
        for (const text of stamps) {
          assert.match(text, /основной алгоритм/);
          assert.match(text, new RegExp(`номер ${seed}`));
          assert.match(text, /Сформировано \d/);
        }
        const teacher = body.Week.flat().flatMap((s) => s.Table.flatMap((row) => row.Teacher)).find(Boolean);
        await page.emulateMedia({ media: 'screen' });
        await page.selectOption('#filter-teacher', teacher);
        await page.emulateMedia({ media: 'print' });
        const sheets = await page.locator('#print-view .print-group').evaluateAll((s) => s.map((x) => x.dataset.teacher || ''));
        assert.deepEqual(sheets, [teacher]);
        assert.match(await page.locator('#print-view .print-group .stamp').textContent(), new RegExp(`номер ${seed}`));
        await stack().screenshot(page, 'schedule-print-teacher');
        const pdf = (await page.pdf({ preferCSSPageSize: true, printBackground: false })).toString('latin1');
        assert.equal((pdf.match(/\/Type\s*\/Page(?![a-z])/g) || []).length, 1);
      } finally {
        await page.close();
      }
    });
  });
}
