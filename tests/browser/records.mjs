// The list pages and cards against the real API: records added through the
// forms and edited in place reach the database with the right JSON types, the
// service's error replies are shown in words, and names stand in for ids.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { choose, messageMatching } from './ui.mjs';

export function recordTests(stack) {
  describe('records', () => {
    test('a teacher added through the form is stored with its classroom and listed by name', async () => {
      const page = await stack().open('/teacher/');
      try {
        const rooms = await stack().api('/api/classroom/');
        const room = rooms.find((r) => r.Name === '203');
        assert.ok(room, 'the demo college has room 203');
        await page.click('details.add summary');
        const form = page.locator('form[name="add-teacher"]');
        await form.locator('input[name="Name"]').fill('Тестова');
        await form.locator('input[name="Surname"]').fill('Алла');
        await form.locator('input[name="Patronymic"]').fill('Борисовна');
        await choose(form.locator('.combo[data-name="IDClassroom"]'), '203', 'ауд. 203');
        await form.locator('button[type="submit"]').click();
        await messageMatching(page, 'ok', /^Преподаватель добавлен/);

        const row = page.locator('table[data-table="teacher"] tbody tr', { hasText: 'Тестова' });
        await row.waitFor();
        assert.equal((await row.locator('td[data-key="IDClassroom"]').textContent()).trim(), 'ауд. 203');
        const stored = (await stack().api('/api/teacher/')).filter((t) => t.Name === 'Тестова');
        assert.equal(stored.length, 1);
        assert.deepEqual({ ...stored[0], ID: 0 },
          { ID: 0, Name: 'Тестова', IDClassroom: room.ID, Surname: 'Алла', Patronymic: 'Борисовна' });
        assert.equal(await row.locator('td[data-key="Name"] a').getAttribute('href'), `/teachercard/?id=${stored[0].ID}`);
        // The form is empty again for the next teacher.
        assert.equal(await form.locator('input[name="Name"]').inputValue(), '');
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('a classroom edited in place keeps its other fields and the table shows the stored row', async () => {
      const page = await stack().open('/classroom/');
      try {
        const before = await stack().api('/api/classroom/3');
        const row = page.locator('table[data-table="classroom"] tbody tr[data-id="3"]');
        await row.locator('button', { hasText: 'Изменить' }).click();
        await row.locator('input[name="Placequantity"]').fill('42');
        await row.locator('input[name="Iscomputer"]').check();
        await row.locator('button', { hasText: 'Сохранить' }).click();
        await messageMatching(page, 'ok', /^Изменения аудитории сохранены/);

        const after = await stack().api('/api/classroom/3');
        assert.deepEqual(after, { ...before, Placequantity: 42, Iscomputer: true });
        const shown = page.locator('table[data-table="classroom"] tbody tr[data-id="3"]');
        await shown.locator('button', { hasText: 'Изменить' }).waitFor();
        assert.equal((await shown.locator('td[data-key="Placequantity"]').textContent()).trim(), '42');
        assert.equal((await shown.locator('td[data-key="Iscomputer"]').textContent()).trim(), 'да');
        assert.equal((await shown.locator('td[data-key="IDBuilding"]').textContent()).trim(),
          (await stack().api(`/api/building/${before.IDBuilding}`)).Address);
      } finally {
        await page.close();
      }
    });

    // What the user types as a number is judged at the field: what the service
    // could not store never leaves the page, and the message names the field.
    const BAD_NUMBERS = [
      ['-5', 'negative', /меньше 0/],
      ['2.5', 'fractional', /целое число/],
      ['18446744073709551616', 'above the largest count', /слишком большое/],
      ['тридцать', 'not a number', /целое число/],
    ];
    test('a number the service cannot store is refused at its field and adds nothing', async () => {
      const page = await stack().open('/classroom/');
      try {
        const countBefore = (await stack().api('/api/classroom/')).length;
        await page.click('details.add summary');
        const form = page.locator('form[name="add-classroom"]');
        for (const [typed, what, expected] of BAD_NUMBERS) {
          await form.locator('input[name="Name"]').fill('Проверка');
          await form.locator('input[name="Placequantity"]').fill(typed);
          await form.locator('button[type="submit"]').click();
          const text = await messageMatching(page, 'error', expected);
          assert.match(text, /«Мест»/, `${what}: ${text}`);
          assert.match(await form.locator('label.invalid .field-error').textContent(), expected, what);
          assert.equal(await page.locator('.messages .message.error').count(), 1, `${what}: one message for the form`);
        }
        await stack().screenshot(page, 'classroom-decode-error');
        assert.equal((await stack().api('/api/classroom/')).length, countBefore);
      } finally {
        await page.close();
      }
    });

    // Reference fields show the name of the record they point to, never a bare id.
    // [page, table, record path, field, referenced list, name of the referenced record]
    const REFERENCES = [
      ['/classroom/', 'classroom', '/api/classroom/', 'IDBuilding', '/api/building/', (r) => r.Address],
      ['/group/', 'group', '/api/group/', 'IDSpecialty', '/api/specialty/', (r) => r.Name],
      ['/group/', 'group', '/api/group/', 'IDTeacher', '/api/teacher/', (r) => `${r.Name} ${r.Surname}`],
      ['/subject/', 'subject', '/api/subject/', 'ID_professionalmodule', '/api/module/', (r) => r.Name],
      ['/subject/', 'subject', '/api/subject/', 'IDStype', '/api/subjecttype/', (r) => r.Name],
      ['/cycle/', 'module', '/api/module/', 'IDCycle', '/api/cycle/', (r) => r.Name],
      ['/plan/', 'subjectofplan', '/api/subjectofplan/', 'IDSubject', '/api/subject/', (r) => r.Name],
      ['/teacher/', 'teacher', '/api/teacher/', 'IDClassroom', '/api/classroom/', (r) => r.Name],
    ];
    for (const [route, table, recordsPath, field, refPath, nameOf] of REFERENCES) {
      test(`${route} shows ${field} by name`, async () => {
        const records = await stack().api(recordsPath);
        const referenced = await stack().api(refPath);
        // Every distinct id in use, including 0 where a row of that id exists.
        const cases = [...new Map(records.map((r) => [r[field], r])).values()]
          .filter((r) => referenced.some((x) => x.ID === r[field]));
        assert.ok(cases.length > 0, `the demo college uses ${field}`);
        const page = await stack().open(route);
        try {
          for (const record of cases) {
            const text = (await page.locator(`table[data-table="${table}"] tbody tr[data-id="${record.ID}"] td[data-key="${field}"]`).textContent()).trim();
            const target = referenced.find((x) => x.ID === record[field]);
            assert.ok(text.includes(nameOf(target)), `${table} ${record.ID}: "${text}" names ${JSON.stringify(target)}`);
          }
        } finally {
          await page.close();
        }
      });
    }

    // Narrowing a list to one referenced record goes through the service's lookup;
    // a record that nothing refers to (the lookup may answer null) gives an empty table.
    // [page, table, field, referenced resource, a new record of it that nothing uses]
    const LOOKUPS = [
      ['/group/', 'group', 'IDSpecialty', 'specialty', { Code: '00.00.00', Name: 'Без групп' }],
      ['/subject/', 'subject', 'ID_professionalmodule', 'module', { Name: 'Без дисциплин', Shortname: 'ПМ.99', IDCycle: 1 }],
    ];
    for (const [route, table, field, ref, unused] of LOOKUPS) {
      test(`${route} narrowed to one ${ref} lists exactly its records`, async () => {
        await stack().api(`/api/${ref}/`, { method: 'POST', body: JSON.stringify(unused) });
        const empty = (await stack().api(`/api/${ref}/`)).find((r) => r.Name === unused.Name);
        const records = await stack().api(`/api/${table}/`);
        const used = records.find((r) => r[field] !== 0)[field];
        const page = await stack().open(route);
        try {
          const rows = `table[data-table="${table}"] tbody tr[data-id]`;
          const expected = records.filter((r) => r[field] === used).map((r) => r.ID).sort((a, b) => a - b);
          await page.selectOption(`#filter-${ref}`, String(used));
          await page.waitForFunction(([sel, n]) => document.querySelectorAll(sel).length === n, [rows, expected.length]);
          const ids = await page.locator(rows).evaluateAll((trs) => trs.map((tr) => Number(tr.dataset.id)).sort((a, b) => a - b));
          assert.deepEqual(ids, expected);
          await page.selectOption(`#filter-${ref}`, String(empty.ID));
          await page.locator(`table[data-table="${table}"] td.empty`, { hasText: 'Записей нет' }).waitFor();
          assert.equal(await page.locator('.messages .message.error').count(), 0);
          assert.deepEqual(page.problems, []);
        } finally {
          await page.close();
        }
      });
    }

    test('the table sorts by a column and filters by any text', async () => {
      const page = await stack().open('/classroom/');
      try {
        const table = page.locator('table[data-table="classroom"]');
        const header = table.locator('th[data-key="Placequantity"]');
        await header.click();
        const places = async () => (await table.locator('tbody td[data-key="Placequantity"]').allTextContents()).map(Number);
        const ascending = await places();
        assert.deepEqual(ascending, [...ascending].sort((a, b) => a - b));
        await header.click();
        const descending = await places();
        assert.deepEqual(descending, [...ascending].reverse());

        await page.locator('[data-resource="classroom"] input.table-filter').fill('зал');
        const names = await table.locator('tbody td[data-key="Name"]').allTextContents();
        assert.deepEqual([...names].sort(), ['Актовый зал', 'Спортзал']);
      } finally {
        await page.close();
      }
    });

    test('the group card lists the group\'s lessons by day with subject and room names', async () => {
      const groups = await stack().api('/api/group/');
      const group = groups.find((g) => g.Groupnumber === 'ИС-11');
      const lessons = (await stack().api('/api/groupschedule/')).filter((l) => l.IDGroup === group.ID);
      assert.ok(lessons.length > 0, 'the demo college gives ИС-11 lessons');
      const page = await stack().open('/groupcard/');
      try {
        await choose(page.locator('.picker .combo'), 'ИС-11');
        const rows = page.locator('table[data-table="groupschedule"] tbody tr[data-id]');
        await page.waitForFunction((n) => document.querySelectorAll('table[data-table="groupschedule"] tbody tr[data-id]').length === n, lessons.length);
        assert.equal(await rows.count(), lessons.length);
        const subjects = await stack().api('/api/subject/');
        const first = lessons[0];
        const shown = page.locator(`table[data-table="groupschedule"] tbody tr[data-id="${first.ID}"]`);
        assert.equal((await shown.locator('td[data-key="IDSubject"]').textContent()).trim(),
          subjects.find((s) => s.ID === first.IDSubject).Name);
        assert.match(await page.locator('table[data-table="groupschedule"]').textContent(), /Понедельник/);
        assert.match(await page.locator('#group-details').textContent(), /Куратор/);
        assert.match(page.url(), new RegExp(`id=${group.ID}$`));
        await stack().screenshot(page, 'groupcard-ИС-11');
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('the token saved on /auth/ is sent as a bearer token by the pages', async () => {
      const page = await stack().open('/auth/');
      try {
        await page.fill('#token', 'browser-test-token');
        await page.click('#token-form button[type="submit"]');
        const sent = page.waitForRequest((r) => r.url().endsWith('/api/teacher/'));
        await page.goto(`${stack().base}/teacher/`);
        const request = await sent;
        assert.equal(request.headers().authorization, 'Bearer browser-test-token');
        await page.goto(`${stack().base}/auth/`);
        await page.click('#forget');
        const sentPlain = page.waitForRequest((r) => r.url().endsWith('/api/teacher/'));
        await page.goto(`${stack().base}/teacher/`);
        const plain = await sentPlain;
        assert.equal(plain.headers().authorization, undefined);
      } finally {
        await page.close();
      }
    });

    test('the API reference runs a GET route and shows its reply', async () => {
      const page = await stack().open('/api/');
      try {
        const route = page.locator('.route[data-method="GET"][data-path="/api/teacher/"]');
        await route.locator('button', { hasText: 'Выполнить' }).click();
        await route.locator('pre.reply', { hasText: 'Иванова' }).waitFor();
        assert.match(await route.locator('pre.reply').textContent(), /^200 /);
      } finally {
        await page.close();
      }
    });
  });
}
