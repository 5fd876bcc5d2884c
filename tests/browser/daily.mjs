// A day's work of a member of staff on a 1366×768 laptop: every message in
// Russian and true to what happened, problems said at the field and once, long
// lists that stay usable, and the group's load on its card.
import { describe, test, before } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { SOURCE } from './harness.mjs';
import { choose, messageMatching } from './ui.mjs';

const LAPTOP = { width: 1366, height: 768 };
const SEEDED = 320;

// Every text the service can answer with: the quoted texts of the write shapes,
// of the table of error texts and of the handlers' error and result replies.
function serviceTexts() {
  const dir = path.join(SOURCE, 'src', 'api');
  const texts = new Set();
  for (const file of fs.readdirSync(dir)) {
    const code = fs.readFileSync(path.join(dir, file), 'utf8');
    for (const m of code.matchAll(/WriteShape\s+\w+\{"([^"]+)",\s*"([^"]+)"/g)) { texts.add(m[1]); texts.add(m[2]); }
    for (const m of code.matchAll(/reply(?:Error|Result)\(w,\s*"([^"]+)"\)/g)) texts.add(m[1]);
    if (file === 'error_texts.hpp') {
      for (const m of code.matchAll(/constexpr std::string_view \w+ = "([^"]+)"/g)) texts.add(m[1]);
    }
  }
  return [...texts];
}

async function openAt(stack, route) {
  const page = await stack().open(route);
  await page.setViewportSize(LAPTOP);
  return page;
}

export function dailyTests(stack) {
  describe('daily work', () => {
    before(async () => {
      // Some hundreds of teachers, as a college has; one of them is found by search below.
      for (let i = 0; i < SEEDED; i++) {
        const teacher = i === SEEDED / 2
          ? { Name: 'Ёлкина', Surname: 'Зоя', Patronymic: 'Львовна' }
          : { Name: `Штатнова${String(i).padStart(3, '0')}`, Surname: 'Вера', Patronymic: 'Павловна' };
        await stack().api('/api/teacher/', { method: 'POST', body: JSON.stringify(teacher) });
      }
    });

    test('every text the service answers with is shown in Russian; an unknown one as sent', async () => {
      const page = await openAt(stack, '/plan/');
      try {
        const texts = serviceTexts();
        assert.ok(texts.includes('added new teacher') && texts.includes('Successfully updated Classroom'), texts.join(', '));
        const shown = await page.evaluate(async (all) => {
          const { translate } = await import('/static/js/texts.js');
          return all.map((t) => [t, translate(t, t.startsWith('error') ? 'error' : 'result')]);
        }, [...texts, 'a text nobody knows']);
        for (const [text, words] of shown.slice(0, -1)) {
          assert.doesNotMatch(words, /[A-Za-z]/, `"${text}" is shown as "${words}"`);
        }
        assert.equal(shown.at(-1)[1], 'Ответ сервера: «a text nobody knows»');

        // And on the page: adding a subject type says so in Russian, naming the new row.
        await page.click('#section-subjecttype details.add summary');
        const form = page.locator('form[name="add-subjecttype"]');
        await form.locator('input[name="Name"]').fill('Лабораторная');
        await form.locator('button[type="submit"]').click();
        const text = await messageMatching(page, 'ok', /^Тип дисциплины добавлен/);
        const stored = (await stack().api('/api/subjecttype/')).find((t) => t.Name === 'Лабораторная');
        assert.match(text, new RegExp(`№${stored.ID}`));
        assert.doesNotMatch(text, /added|Subjecttype/);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('an edit the service cannot store is refused beside its field, and a false success is caught', async () => {
      const page = await openAt(stack, '/classroom/');
      try {
        const rooms = await stack().api('/api/classroom/');
        const room = rooms.find((r) => r.Placequantity > 0 && r.Iscomputer && r.Name);
        const row = page.locator(`table[data-table="classroom"] tbody tr[data-id="${room.ID}"]`);
        await row.locator('button', { hasText: 'Изменить' }).click();
        // A ticked flag cannot be unticked: it is not offered.
        assert.equal(await row.locator('input[name="Iscomputer"]').isDisabled(), true);
        assert.match(await row.locator('td[data-key="Iscomputer"]').textContent(), /снять нельзя/);

        const sent = [];
        page.on('request', (r) => { if (r.method() === 'PATCH') sent.push(r.postData()); });
        // [field, typed, what the field says]
        const REFUSED = [
          ['Placequantity', '0', /обнулить нельзя/],
          ['Placequantity', '', /стереть нельзя/],
          ['Name', '', /стереть нельзя/],
        ];
        for (const [field, typed, expected] of REFUSED) {
          await row.locator(`input[name="${field}"]`).fill(typed);
          await row.locator('button', { hasText: 'Сохранить' }).click();
          const cell = row.locator(`td[data-key="${field}"]`);
          await cell.locator('.field-error', { hasText: expected }).waitFor();
          assert.equal(await row.locator(`input[name="${field}"]`).getAttribute('aria-invalid'), 'true');
          await messageMatching(page, 'error', expected);
          assert.equal(await page.locator('.messages .message.error').count(), 1);
          await row.locator(`input[name="${field}"]`).fill(String(room[field]));
        }
        await stack().screenshot(page, 'classroom-refused-zero');
        assert.deepEqual(sent, [], 'nothing the service would ignore was sent');
        assert.deepEqual(await stack().api(`/api/classroom/${room.ID}`), room);

        // A service that answers "updated" without storing is not believed: the row is read back.
        await page.route('**/api/classroom/', (route) => (route.request().method() === 'PATCH'
          ? route.fulfill({ status: 200, contentType: 'application/json', body: '{"Result":"Successfully updated Classroom"}\n' })
          : route.continue()));
        await row.locator('input[name="Placequantity"]').fill(String(room.Placequantity + 7));
        await row.locator('button', { hasText: 'Сохранить' }).click();
        const text = await messageMatching(page, 'error', /^Не сохранено, хотя сервер ответил/);
        assert.match(text, new RegExp(`«Мест» — в базе «${room.Placequantity}», отправлено «${room.Placequantity + 7}»`));
        assert.equal(await page.locator('.messages .message.ok').count(), 0);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('a name longer than its column is refused at the field and stores nothing', async () => {
      const page = await openAt(stack, '/teacher/');
      try {
        await page.click('details.add summary');
        const form = page.locator('form[name="add-teacher"]');
        // Every text field carries its column's length.
        const limits = await form.locator('input[type="text"]:not(.combo-input)').evaluateAll((xs) => xs.map((x) => x.maxLength));
        assert.deepEqual(limits, [255, 255, 255]);
        const count = (await stack().api('/api/teacher/')).length;
        // Pasted past the limit by a script, as the limit stops typing.
        await form.locator('input[name="Name"]').evaluate((x) => { x.value = 'Д'.repeat(500); });
        await form.locator('button[type="submit"]').click();
        const label = form.locator('label.field.invalid', { has: page.locator('input[name="Name"]') });
        assert.match(await label.locator('.field-error').textContent(), /не длиннее 255 знаков \(сейчас 500\)/);
        const text = await messageMatching(page, 'error', /«Фамилия»/);
        assert.doesNotMatch(text, /числ/);
        await stack().screenshot(page, 'teacher-long-name');
        assert.equal((await stack().api('/api/teacher/')).length, count);
      } finally {
        await page.close();
      }
    });

    test('repeated clicks on a problem give one message, gone once the problem is fixed', async () => {
      const page = await openAt(stack, '/group/');
      try {
        await page.click('details.add summary');
        const form = page.locator('form[name="add-group"]');
        for (let i = 0; i < 3; i++) await form.locator('button[type="submit"]').click();
        await messageMatching(page, 'error', /«Группа» — заполните это поле/);
        assert.equal(await page.locator('.messages .message').count(), 1);
        assert.equal(await form.locator('.field-error').count(), 1);
        // Examples sit under the fields, never inside them.
        assert.equal(await form.locator('input[name="Groupnumber"]').getAttribute('placeholder'), null);
        assert.equal(await form.locator('input[name="Groupnumber"]').inputValue(), '');
        assert.match(await form.locator('label.field', { has: page.locator('input[name="Groupnumber"]') }).textContent(), /например: ИС-21/);
        await stack().screenshot(page, 'group-one-message');

        await form.locator('input[name="Groupnumber"]').fill('ОДН-1');
        await form.locator('button[type="submit"]').click();
        await messageMatching(page, 'ok', /^Группа добавлена/);
        assert.equal(await page.locator('.messages .message').count(), 1, 'the success replaced the error');
        assert.equal(await form.locator('.field-error').count(), 0);
      } finally {
        await page.close();
      }
    });

    test('the curator drop-down finds one teacher among hundreds by typing', async () => {
      const page = await openAt(stack, '/group/');
      try {
        const teachers = await stack().api('/api/teacher/');
        assert.ok(teachers.length > SEEDED);
        const wanted = teachers.find((t) => t.Name === 'Ёлкина');
        await page.click('details.add summary');
        const form = page.locator('form[name="add-group"]');
        const curator = form.locator('.combo[data-name="IDTeacher"]');
        await curator.locator('input.combo-input').click();
        // Sorted by name and drawn only in part, however long the list.
        const options = await curator.locator('[role="option"]:not(.none)').allTextContents();
        assert.ok(options.length <= 50, `${options.length} entries drawn`);
        assert.deepEqual(options, [...options].sort((a, b) => a.localeCompare(b, 'ru', { numeric: true, sensitivity: 'base' })));
        assert.match(await curator.locator('li.more').textContent(), /и ещё \d+/);
        await curator.locator('input.combo-input').fill('елкина зо');
        assert.deepEqual(await curator.locator('[role="option"]').allTextContents(), ['Ёлкина Зоя Львовна']);
        await stack().screenshot(page, 'group-curator-search');
        await curator.locator('input.combo-input').press('Enter');
        await form.locator('input[name="Groupnumber"]').fill('ЁЛК-1');
        await form.locator('button[type="submit"]').click();
        await messageMatching(page, 'ok', /^Группа добавлена/);
        const group = (await stack().api('/api/group/')).find((g) => g.Groupnumber === 'ЁЛК-1');
        assert.equal(group.IDTeacher, wanted.ID);
      } finally {
        await page.close();
      }
    });

    test('the long teacher list is sorted by name and paged; a new teacher is shown marked', async () => {
      const page = await openAt(stack, '/teacher/');
      try {
        const table = page.locator('table[data-table="teacher"]');
        const names = await table.locator('tbody td[data-key="Name"]').allTextContents();
        assert.equal(names.length, 50);
        assert.deepEqual(names, [...names].sort((a, b) => a.localeCompare(b, 'ru', { numeric: true, sensitivity: 'base' })));
        assert.match(await page.locator('.pager-state').textContent(), /страница 1 из \d+/);

        await page.click('details.add summary');
        const form = page.locator('form[name="add-teacher"]');
        await form.locator('input[name="Name"]').fill('Штатнова250а');
        await form.locator('input[name="Surname"]').fill('Нина');
        await form.locator('button[type="submit"]').click();
        const text = await messageMatching(page, 'ok', /^Преподаватель добавлен/);
        const stored = (await stack().api('/api/teacher/')).find((t) => t.Name === 'Штатнова250а');
        assert.match(text, new RegExp(`№${stored.ID}`));
        const fresh = table.locator('tbody tr.fresh');
        await fresh.waitFor();
        assert.equal(await fresh.getAttribute('data-id'), String(stored.ID));
        assert.match(await page.locator('.pager-state').textContent(), /страница [2-9]/, 'turned to the page of the new row');
        const box = await fresh.boundingBox();
        assert.ok(box.y >= 0 && box.y + box.height <= LAPTOP.height, `the new row is in view: ${JSON.stringify(box)}`);
        await stack().screenshot(page, 'teacher-new-row', false);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('the group card shows the group\'s load, and the teacher card the teacher\'s', async () => {
      const group = (await stack().api('/api/group/')).find((g) => g.Groupnumber === 'ИС-11');
      const rows = await stack().api(`/api/load/group/${group.ID}`);
      assert.ok(rows.length > 0, 'the demo college gives ИС-11 subjects');
      const subjects = await stack().api('/api/subject/');
      const teachers = await stack().api('/api/teacher/');
      const semesters = await stack().api('/api/semester/');
      const page = await openAt(stack, '/groupcard/');
      try {
        await choose(page.locator('.picker .combo'), 'ис-11', 'ИС-11');
        const table = page.locator('table[data-table="group-load"]');
        await table.waitFor();
        assert.equal(await table.locator('tbody tr').count(), rows.length);
        const ru = (x) => x.toLocaleString('ru-RU', { maximumFractionDigits: 1 });
        for (const row of rows) {
          const tr = table.locator(`tbody tr[data-id="${row.ID}"]`);
          const cell = async (key) => (await tr.locator(`td[data-key="${key}"]`).textContent()).trim();
          const weeks = semesters.find((s) => s.ID === row.IDSemester).Weeksquantity;
          const teacher = teachers.find((t) => t.ID === row.IDTeacher);
          assert.equal(await cell('subject'), subjects.find((s) => s.ID === row.IDSubject).Name);
          assert.match(await cell('teacher'), new RegExp(`^${teacher.Name} ${teacher.Surname}`));
          assert.equal(await cell('hours'), ru(row.Hoursquantity));
          assert.equal(await cell('perWeek'), ru(row.Hoursquantity / weeks / 2));
          assert.equal(await cell('perTerm'), ru(row.Hoursquantity / 2));
        }
        const total = rows.reduce((s, r) => s + r.Hoursquantity, 0);
        assert.equal((await table.locator('tfoot td[data-key="hours"]').textContent()).trim(), ru(total));
        await stack().screenshot(page, 'groupcard-load', false);
        await page.locator('#group-load').scrollIntoViewIfNeeded();
        await stack().screenshot(page, 'groupcard-load-table', false);

        // From a teacher of the load to their card, which lists this group.
        const first = rows[0];
        await table.locator(`tbody tr[data-id="${first.ID}"] td[data-key="teacher"] a`).click();
        await page.waitForSelector('table[data-table="teacher-load"]');
        const theirs = await stack().api(`/api/load/teacher/${first.IDTeacher}`);
        assert.equal(await page.locator('table[data-table="teacher-load"] tbody tr').count(), theirs.length);
        assert.match(await page.locator(`table[data-table="teacher-load"] tbody tr[data-id="${first.ID}"]`).textContent(), /ИС-11/);
        // Lessons of different terms never meet in one week: one total per term.
        assert.equal(await page.locator('table[data-table="teacher-load"] tfoot tr').count(),
          new Set(theirs.map((r) => r.IDSemester)).size);
        await stack().screenshot(page, 'teachercard-load', false);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('a write refused for want of a token says so in Russian and points to the token page', async () => {
      const page = await openAt(stack, '/specialty/');
      try {
        // As the service answers when writes need a token and none valid was sent.
        await page.route('**/api/specialty/', (route) => (route.request().method() === 'POST'
          ? route.fulfill({ status: 401, contentType: 'application/json', headers: { 'WWW-Authenticate': 'Bearer' }, body: '{"Error":"unauthorized"}\n' })
          : route.continue()));
        await page.click('details.add summary');
        const form = page.locator('form[name="add-specialty"]');
        await form.locator('input[name="Code"]').fill('99.99.99');
        await form.locator('input[name="Name"]').fill('Без токена');
        await form.locator('button[type="submit"]').click();
        const text = await messageMatching(page, 'error', /не разрешил запись/);
        assert.match(text, /токен/);
        assert.doesNotMatch(text, /unauthorized|401/);
        const link = page.locator('.messages .message.error a', { hasText: 'Вход' });
        assert.equal(await link.getAttribute('href'), '/auth/');
        await stack().screenshot(page, 'specialty-unauthorized', false);
        await link.click();
        await page.waitForURL('**/auth/');
        assert.equal(await page.locator('nav.nav a[aria-current="page"]').getAttribute('href'), '/auth/');
      } finally {
        await page.close();
      }
    });
  });
}
