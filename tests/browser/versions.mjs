// Kept versions on the schedule page against the real routes and database: the
// shown week kept as a version and opened from the list, a lesson moved by a
// click with the service's refusal explained at the cell and stored anyway,
// pinned and cleared, two versions compared, a teacher's absence re-planned with
// the changes marked before publishing, publishing (a date that is no Monday,
// a stale version), and the cards showing the published timetable.
import { describe, test, before } from 'node:test';
import assert from 'node:assert/strict';
import { messageMatching } from './ui.mjs';

const VERSIONS = '/api/schedule/versions';
const WEEK_NAMES = ['odd', 'even'];

// Every lesson of a version's weeks: { Week, Day, Pair, Group, Half, Subject, Teacher, Cabinet, key }.
function lessonsOf(weeks) {
  const out = [];
  weeks.forEach((week, w) => (week || []).forEach((day, d) => (day || []).forEach((s) => (s.Table || []).forEach((row, i) => {
    const [a, b] = [0, 1].map((h) => (row.Subject[h] ? { Subject: row.Subject[h], Teacher: row.Teacher[h], Cabinet: row.Cabinet[h] } : null));
    const at = { Week: WEEK_NAMES[w], Day: d, Pair: i + 1, Group: s.Group };
    if (a && b && a.Subject === b.Subject) out.push({ ...at, Half: 'ALL', ...a });
    else {
      if (a) out.push({ ...at, Half: 'A', ...a });
      if (b) out.push({ ...at, Half: 'B', ...b });
    }
  }))));
  return out.map((l) => ({ ...l, key: `${l.Week}/${l.Day}/${l.Pair}/${l.Group}/${l.Half}` }));
}

const at = (l) => ({ Group: l.Group, Half: l.Half, Week: l.Week, Day: l.Day, Pair: l.Pair });
const cellOf = (page, key) => page.locator(`#grid [data-address="${key}"]`);
const shortName = (t) => `${t.Name} ${[...t.Surname][0] || ''}.${[...t.Patronymic][0] || ''}.`;

// The filled cells of the grid of day tables, as `day/slot/group`.
const gridKeys = (page) => page.locator('#grid td.lesson').evaluateAll((tds) => tds
  .filter((td) => td.querySelector('.subject'))
  .map((td) => `${td.closest('section').dataset.day}/${td.closest('tr').dataset.slot}/${td.dataset.group}`).sort());
const keysOf = (lessons, week) => [...new Set(lessons.filter((l) => l.Week === week).map((l) => `${l.Day}/${l.Pair}/${l.Group}`))].sort();

async function showWeek(page, week) {
  if (await page.locator('#parity').isVisible()) {
    await page.check(`#parity-${week}`);
    await page.locator(`#shown-parity[data-parity="${week}"]`).waitFor();
  }
}

// Opens version `id` from the list of the schedule page.
async function openFromList(page, id) {
  await page.locator(`#versions tr[data-version="${id}"] button.open-version`).click();
  await page.locator('#version-bar h2', { hasText: `Версия №${id}` }).waitFor();
}

// Clicks a lesson, sends `edit` through the panel's `act`, answers the reply of /edits.
async function editAt(page, lesson, act) {
  await showWeek(page, lesson.Week);
  await cellOf(page, lesson.key).click();
  const panel = page.locator('#grid td.selected .lesson-panel');
  await panel.waitFor();
  const replied = page.waitForResponse((r) => r.url().endsWith('/edits') && r.request().method() === 'POST');
  await act(panel);
  const reply = await replied;
  return { status: reply.status(), body: JSON.parse(await reply.text()), sent: JSON.parse(reply.request().postData()), panel };
}

export function versionTests(stack) {
  describe('kept versions', () => {
    // What the page works out before it sends: [case, input, expected].
    const REQUESTS = [
      ['an absence of a whole day', { teacher: 'Иванова М.П.', week: 'both', days: [3], pairs: [], seed: '' },
        { body: { Absent: [{ Teacher: 'Иванова М.П.', Week: 'both', Days: [3], Pairs: [] }] } }],
      ['days and pairs sorted, a seed passed', { teacher: 'Петров С.А.', week: 'odd', days: [5, 2], pairs: [4, 1], seed: '42' },
        { body: { Absent: [{ Teacher: 'Петров С.А.', Week: 'odd', Days: [2, 5], Pairs: [1, 4] }], Seed: 42 } }],
      ['no teacher', { teacher: '', week: 'both', days: [1], pairs: [], seed: '' }, { problem: 'Выберите преподавателя' }],
      ['no day', { teacher: 'Петров С.А.', week: 'both', days: [], pairs: [2], seed: '' }, { problem: 'Отметьте хотя бы один день' }],
      ['a seed that is not a number', { teacher: 'Петров С.А.', week: 'both', days: [1], pairs: [], seed: '-1' }, { problem: 'Номер — целое число без знаков' }],
    ];
    // [text, a Monday]
    const MONDAYS = [['2026-09-07', true], ['2026-09-08', false], ['2026-02-30', false], ['07.09.2026', false], ['', false]];
    const DIFF = {
      Moved: [{ From: { Group: 'ИС-11', Half: 'ALL', Week: 'odd', Day: 1, Pair: 2, Subject: 'Математика' },
        To: { Group: 'ИС-11', Half: 'ALL', Week: 'even', Day: 3, Pair: 4, Subject: 'Математика' } }],
      Added: [{ Group: 'ИС-21', Half: 'A', Week: 'odd', Day: 2, Pair: 1, Subject: 'История' }],
      Removed: [{ Group: 'ИС-21', Half: 'B', Week: 'odd', Day: 2, Pair: 1, Subject: 'История' }],
    };

    test('the re-plan request, the term start and the marks of a comparison are worked out as meant', async () => {
      const page = await stack().open('/plan/');
      try {
        const got = await page.evaluate(async ([requests, mondays, diff]) => {
          const { absenceRequest } = await import('/static/js/absencedialog.js');
          const { isMonday, holidaysOf, diffMarks } = await import('/static/js/versionlessons.js');
          const marks = diffMarks(diff);
          return {
            requests: requests.map(([, input]) => absenceRequest(input)),
            mondays: mondays.map(([text]) => isMonday(text)),
            holidays: holidaysOf('2026-11-04, 2026-11-04\n2027-01-07 4.11 2026-13-01'),
            now: [...marks.now.entries()].map(([k, v]) => [k, v.kind]),
            was: [...marks.was.entries()].map(([k, v]) => [k, v.kind]),
          };
        }, [REQUESTS, MONDAYS, DIFF]);
        REQUESTS.forEach(([name, , expected], i) => assert.deepEqual(got.requests[i], expected, name));
        MONDAYS.forEach(([text, monday], i) => assert.equal(got.mondays[i], monday, text));
        assert.deepEqual(got.holidays, { dates: ['2026-11-04', '2027-01-07'], bad: ['4.11', '2026-13-01'] });
        assert.deepEqual(got.now, [['even/3/4/ИС-11/ALL', 'moved'], ['odd/2/1/ИС-21/A', 'added']]);
        assert.deepEqual(got.was, [['odd/1/2/ИС-11/ALL', 'moved'], ['odd/2/1/ИС-21/B', 'removed']]);
      } finally {
        await page.close();
      }
    });

    // Why these tests cannot run on this service, or '' when they can.
    let noVersions = '';
    let first = null; // the version kept from the page
    const chain = []; // versions made by the page from it, oldest first
    let movedTo = ''; // the place of the lesson moved in chain[0]
    before(async () => {
      const reply = await fetch(stack().base + VERSIONS);
      if (reply.status !== 200) noVersions = `GET ${VERSIONS} answered ${reply.status}: the service keeps no versions`;
    });
    const version = (id) => stack().api(`${VERSIONS}/${id}`);

    test('the cards say that nothing is published yet', async () => {
      assert.equal(noVersions, '');
      assert.equal((await fetch(`${stack().base}/api/schedule/published`)).status, 404, 'a new college has published nothing');
      const groups = await stack().api('/api/group/');
      const card = await stack().open(`/groupcard/?id=${groups[0].ID}`);
      try {
        await card.locator('#published-week [data-empty="published"]').waitFor();
        assert.match(await card.locator('#published-week').textContent(), /ещё не опубликовано/);
        assert.equal(await card.locator('#stored-week, #generated-week').count(), 0, 'one timetable on the card');
        assert.deepEqual(card.problems, []);
      } finally {
        await card.close();
      }
    });

    test('the shown week is kept as a version, listed and opened with its own weeks, and stays after a reload', async () => {
      assert.equal(noVersions, '');
      const page = await stack().open('/schedule/');
      try {
        await page.selectOption('#source', 'db');
        await page.check('#mode-complete');
        await page.fill('#seed', '5');
        const week = page.waitForResponse((r) => r.url().includes('/api/schedule/week?') && r.status() !== 503);
        await page.click('#reproduce');
        await week;
        await page.locator('#week-status', { hasText: 'номер 5' }).waitFor();
        await page.fill('#version-note', 'осень, черновик');
        const saved = page.waitForResponse((r) => new URL(r.url()).pathname === VERSIONS && r.request().method() === 'POST');
        await page.click('#version-save');
        const reply = await saved;
        assert.equal(reply.status(), 201);
        const sent = JSON.parse(reply.request().postData());
        assert.deepEqual([sent.Mode, sent.Source, String(sent.Seed), sent.Note], ['complete', 'db', '5', 'осень, черновик']);
        const id = JSON.parse(await reply.text()).ID;
        await page.locator('#version-bar h2', { hasText: `Версия №${id}` }).waitFor();
        await messageMatching(page, 'ok', new RegExp(`Сохранена версия №${id}`));
        first = await version(id);
        assert.equal(first.Seed, 5);

        const row = page.locator(`#versions tr[data-version="${id}"]`);
        await row.waitFor();
        assert.equal(await row.locator('td[data-key="note"]').textContent(), 'осень, черновик');
        assert.equal(await row.locator('td[data-key="placed"]').textContent(), `${first.Placed} из ${first.Required}`);
        assert.equal(new URL(page.url()).searchParams.get('version'), String(id));
        const lessons = lessonsOf(first.Weeks);
        for (const w of WEEK_NAMES.slice(0, first.Weeks.length)) {
          await showWeek(page, w);
          assert.deepEqual(await gridKeys(page), keysOf(lessons, w), `${w} week of version ${id}`);
        }
        assert.equal(await page.getAttribute('#download', 'href'), `${VERSIONS}/${id}/workbook`);

        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        await page.locator('#version-bar h2', { hasText: `Версия №${id}` }).waitFor();
        await showWeek(page, 'odd');
        assert.deepEqual(await gridKeys(page), keysOf(lessons, 'odd'));
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('a move onto a busy teacher is explained at the cell, stored anyway on request, and the change is marked', async () => {
      assert.ok(first, 'a version was kept');
      const lessons = lessonsOf(first.Weeks);
      // A whole-group lesson and a pair of the same week where its teacher teaches
      // another group while its own group is free: a teacher conflict, nothing else.
      let move = null;
      for (const l of lessons.filter((x) => x.Half === 'ALL' && x.Teacher)) {
        const busy = lessons.find((o) => o.Week === l.Week && o.Teacher === l.Teacher && o.Group !== l.Group
          && !lessons.some((g) => g.Group === l.Group && g.Week === o.Week && g.Day === o.Day && g.Pair === o.Pair));
        if (busy) { move = { lesson: l, to: busy }; break; }
      }
      assert.ok(move, 'some teacher teaches two groups');
      const page = await stack().open(`/schedule/?version=${first.ID}`);
      try {
        const { lesson, to } = move;
        const refused = await editAt(page, lesson, async (panel) => {
          if (await panel.locator('.move-week').isVisible()) await panel.locator('.move-week').selectOption(to.Week);
          await panel.locator('.move-day').selectOption(String(to.Day));
          await panel.locator('.move-pair').selectOption(String(to.Pair));
          await panel.locator('button.move').click();
        });
        assert.deepEqual(refused.sent, { Edits: [{ Op: 'move', ...at(lesson), To: { Week: to.Week, Day: to.Day, Pair: to.Pair } }], Force: false });
        assert.equal(refused.status, 409);
        assert.equal(refused.body.Error, 'conflicts');
        assert.ok(refused.body.Conflicts.some((c) => c.Kind === 'teacher'), JSON.stringify(refused.body));
        // Every conflict is said in the lesson's own cell, in the service's words.
        const said = refused.panel.locator('.conflicts li');
        await said.first().waitFor();
        assert.deepEqual(await said.evaluateAll((lis) => lis.map((li) => li.dataset.kind)), refused.body.Conflicts.map((c) => c.Kind));
        const texts = await said.allTextContents();
        refused.body.Conflicts.forEach((c, i) => assert.ok(texts[i].includes(c.Text), `${texts[i]} says ${c.Text}`));
        assert.match(texts[refused.body.Conflicts.findIndex((c) => c.Kind === 'teacher')], /^Преподаватель занят: /);
        assert.equal(await page.locator(`#grid td.selected [data-address="${lesson.key}"], #grid td.selected[data-address="${lesson.key}"]`).count(), 1);
        const free = refused.body.Conflicts.map((c) => c.Free).find(Boolean);
        assert.equal(await refused.panel.locator('button.use-free').count(), free ? 1 : 0);
        await stack().screenshot(page, 'schedule-version-conflict', false);

        const forced = page.waitForResponse((r) => r.url().endsWith('/edits') && r.request().method() === 'POST');
        await refused.panel.locator('button.force').click();
        const stored = await forced;
        assert.equal(stored.status(), 201);
        assert.equal(JSON.parse(stored.request().postData()).Force, true);
        const next = await version(JSON.parse(await stored.text()).ID);
        chain.push(next);
        assert.equal(next.Parent, first.ID);
        await page.locator('#version-bar h2', { hasText: `Версия №${next.ID}` }).waitFor();
        // The lesson sits at its new pair, marked as moved; its old place says where it went.
        const target = `${to.Week}/${to.Day}/${to.Pair}/${lesson.Group}/ALL`;
        movedTo = target;
        await showWeek(page, to.Week);
        assert.equal(await cellOf(page, target).getAttribute('data-change'), 'moved');
        assert.deepEqual(await page.locator('#diff table[data-table="diff"] tbody tr').evaluateAll((trs) => trs.map((tr) => tr.dataset.kind)), ['moved']);
        await showWeek(page, lesson.Week);
        assert.match(await page.locator(`#grid section[data-day="${lesson.Day}"] tr[data-slot="${lesson.Pair}"] td[data-group="${lesson.Group}"] [data-change="was-moved"]`).textContent(), /перенесено/);
        assert.ok(await page.locator(`#versions tr[data-version="${next.ID}"]`).count());
        // The browser logs the refused request itself; nothing else went wrong.
        assert.deepEqual(page.problems.filter((p) => !/status of 409/.test(p)), []);
      } finally {
        await page.close();
      }
    });

    test('a pin and a clear each make a new version: the pin is marked, the cleared lesson is gone', async () => {
      assert.equal(chain.length, 1, 'the moved version exists');
      const page = await stack().open(`/schedule/?version=${chain[0].ID}`);
      try {
        // Not the moved lesson: the comparison with the first version keeps showing the move.
        const lessons = lessonsOf(chain[0].Weeks).filter((l) => l.Half === 'ALL' && l.key !== movedTo);
        const [pinned, cleared] = [lessons[0], lessons.find((l) => l.Group !== lessons[0].Group)];
        const pin = await editAt(page, pinned, (panel) => panel.locator('button.pin').click());
        assert.equal(pin.status, 201);
        assert.deepEqual(pin.sent.Edits, [{ Op: 'pin', ...at(pinned) }]);
        const withPin = await version(pin.body.ID);
        chain.push(withPin);
        await page.locator('#version-bar h2', { hasText: `Версия №${withPin.ID}` }).waitFor();
        assert.ok(withPin.Pins.some((p) => `${p.Week}/${p.Day}/${p.Pair}/${p.Group}/${p.Half}` === pinned.key), JSON.stringify(withPin.Pins));
        await showWeek(page, pinned.Week);
        assert.match(await cellOf(page, pinned.key).getAttribute('class'), /\bpinned\b/);
        await cellOf(page, pinned.key).click();
        assert.equal((await page.locator('#grid td.selected .lesson-panel button.pin').textContent()).trim(), 'Открепить');
        await page.locator('#grid td.selected .lesson-panel button.close').click();

        const clear = await editAt(page, cleared, (panel) => panel.locator('button.clear').click());
        assert.equal(clear.status, 201);
        const withoutOne = await version(clear.body.ID);
        chain.push(withoutOne);
        await page.locator('#version-bar h2', { hasText: `Версия №${withoutOne.ID}` }).waitFor();
        assert.equal(lessonsOf(withoutOne.Weeks).some((l) => l.key === cleared.key), false);
        await showWeek(page, cleared.Week);
        assert.equal(await cellOf(page, cleared.key).count(), 0);
        assert.deepEqual(await page.locator('#diff tbody tr').evaluateAll((trs) => trs.map((tr) => tr.dataset.kind)), ['removed']);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('two versions ticked in the list are compared: the table and the marks follow the service\'s diff', async () => {
      assert.equal(chain.length, 3, 'three versions were made from the first');
      const newest = chain[2];
      const diff = await stack().api(`${VERSIONS}/${first.ID}/diff/${newest.ID}`);
      const page = await stack().open('/schedule/');
      try {
        for (const id of [newest.ID, first.ID]) await page.locator(`#versions tr[data-version="${id}"] input.compare-pick`).check();
        assert.equal((await page.textContent('#versions-compare')).trim(), `Сравнить №${first.ID} и №${newest.ID}`);
        await page.click('#versions-compare');
        await page.locator('#diff h2', { hasText: `Сравнение версий №${first.ID} и №${newest.ID}` }).waitFor();
        const kinds = await page.locator('#diff tbody tr').evaluateAll((trs) => trs.map((tr) => tr.dataset.kind));
        const expected = [...diff.Moved.map(() => 'moved'), ...diff.Added.map(() => 'added'), ...diff.Removed.map(() => 'removed')];
        assert.deepEqual(kinds, expected);
        assert.ok(kinds.includes('moved') && kinds.includes('removed'), kinds.join());
        for (const w of WEEK_NAMES.slice(0, newest.Weeks.length)) {
          await showWeek(page, w);
          const marked = await page.locator('#grid [data-change="moved"], #grid [data-change="added"]').evaluateAll((xs) => xs.map((x) => x.dataset.address).sort());
          const arrived = [...diff.Moved.map((m) => m.To), ...diff.Added].filter((l) => l.Week === w)
            .map((l) => `${l.Week}/${l.Day}/${l.Pair}/${l.Group}/${l.Half}`).sort();
          assert.deepEqual(marked, arrived, `${w} week`);
        }
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('an absence re-plans the version: the changes are marked before publishing, the teacher is free, the pin stays', async () => {
      assert.equal(chain.length, 3, 'the pinned version exists');
      const base = chain[2];
      const lessons = lessonsOf(base.Weeks);
      const pins = new Set(base.Pins.map((p) => `${p.Week}/${p.Day}/${p.Pair}/${p.Group}/${p.Half}`));
      // The teacher with the most lessons on one day of the odd week, none of them pinned.
      const load = new Map();
      for (const l of lessons.filter((x) => x.Week === 'odd' && x.Teacher)) {
        const k = `${l.Teacher}|${l.Day}`;
        load.set(k, [...(load.get(k) || []), l]);
      }
      const [who, theirs] = [...load.entries()].filter(([, ls]) => !ls.some((l) => pins.has(l.key))).sort((a, b) => b[1].length - a[1].length)[0];
      const [teacher, day] = who.split('|');
      const page = await stack().open(`/schedule/?version=${base.ID}`);
      try {
        await page.click('#absence-open');
        await page.locator('#absence-dialog').waitFor();
        await page.selectOption('#absence-teacher', teacher);
        await page.selectOption('#absence-week', 'odd');
        await page.click('#absence-send');
        assert.equal(await page.textContent('#absence-problem'), 'Отметьте хотя бы один день');
        await page.check(`#absence-day-${day}`);
        const replied = page.waitForResponse((r) => r.url().endsWith('/replan') && r.status() !== 503);
        await page.click('#absence-send');
        const reply = await replied;
        assert.equal(reply.status(), 201);
        assert.deepEqual(JSON.parse(reply.request().postData()), { Absent: [{ Teacher: teacher, Week: 'odd', Days: [Number(day)], Pairs: [] }] });
        const body = JSON.parse(await reply.text());
        const replan = await version(body.ID);
        assert.equal(replan.Parent, base.ID);
        await page.locator('#version-bar h2', { hasText: `Версия №${replan.ID}` }).waitFor();
        assert.equal(await page.locator('#version-bar .badge.published').count(), 0, 'not published yet');

        const after = lessonsOf(replan.Weeks);
        assert.equal(after.some((l) => l.Week === 'odd' && l.Day === Number(day) && l.Teacher === teacher), false, `${teacher} is free on day ${day}`);
        for (const key of pins) assert.ok(after.some((l) => l.key === key), `pinned ${key} kept`);
        // The table lists the re-plan's diff; the marked cells are where lessons arrived.
        const kinds = await page.locator('#diff tbody tr').evaluateAll((trs) => trs.map((tr) => tr.dataset.kind));
        assert.equal(kinds.length, body.Diff.Moved.length + body.Diff.Added.length + body.Diff.Removed.length);
        assert.ok(body.Diff.Moved.length + body.Diff.Removed.length >= theirs.length, 'every lesson of the absent day changed');
        await showWeek(page, 'odd');
        const arrived = [...body.Diff.Moved.map((m) => m.To), ...body.Diff.Added].filter((l) => l.Week === 'odd')
          .map((l) => `${l.Week}/${l.Day}/${l.Pair}/${l.Group}/${l.Half}`).sort();
        assert.deepEqual(await page.locator('#grid [data-change="moved"], #grid [data-change="added"]')
          .evaluateAll((xs) => xs.map((x) => x.dataset.address).sort()), arrived);
        assert.equal(await page.locator('#replan-unplaced li').count(), (body.Unplaced || []).length);
        await page.setViewportSize({ width: 1366, height: 768 });
        await stack().screenshot(page, 'schedule-replan', false);
        chain.push(replan);
        assert.deepEqual(page.problems, []);
      } finally {
        await page.close();
      }
    });

    test('publishing asks a Monday, refuses a stale version until told, and the cards show the published timetable', async () => {
      assert.equal(chain.length, 4, 'the re-planned version exists');
      const chosen = chain[3];
      const page = await stack().open(`/schedule/?version=${chosen.ID}`);
      // A changed catalogue makes every kept version stale.
      const PATH = '/api/teacher/1/availability';
      const before = await stack().api(PATH);
      try {
        await page.click('#publish-open');
        let asked = false;
        page.on('request', (r) => { if (r.url().endsWith('/publish')) asked = true; });
        await page.fill('#term-start', '2026-09-08');
        await page.click('#publish-send');
        assert.match(await page.textContent('#publish-problem'), /08\.09\.2026 — не понедельник/);
        assert.equal(asked, false, 'nothing sent for a Tuesday');

        await stack().api(PATH, { method: 'PUT', body: JSON.stringify({ Unavailable: [{ Week: 'both', Day: 6, Pairs: [] }] }) });
        await page.fill('#term-start', '2026-09-07');
        await page.fill('#holidays', '2026-11-04');
        let replied = page.waitForResponse((r) => r.url().endsWith('/publish'));
        await page.click('#publish-send');
        let reply = await replied;
        assert.equal(reply.status(), 409);
        assert.deepEqual(JSON.parse(reply.request().postData()), { TermStart: '2026-09-07', Force: false, Holidays: ['2026-11-04'] });
        // The dialog writes the refusal after reading the reply's body: wait for it.
        await page.locator('#publish-problem', { hasText: 'Версия устарела' }).waitFor();
        replied = page.waitForResponse((r) => r.url().endsWith('/publish'));
        await page.click('#publish-force');
        reply = await replied;
        assert.ok([200, 201].includes(reply.status()), String(reply.status()));
        await messageMatching(page, 'ok', new RegExp(`Версия №${chosen.ID} опубликована, семестр с 07\\.09\\.2026`));
        await page.locator('#version-bar .badge.published').waitFor();
        await page.locator(`#versions tr[data-version="${chosen.ID}"] .badge.published`).waitFor();
      } finally {
        await page.close();
        await stack().api(PATH, { method: 'PUT', body: JSON.stringify(before) });
      }
      const published = await stack().api('/api/schedule/published');
      assert.equal(published.ID, chosen.ID);
      const lessons = lessonsOf(chosen.Weeks);
      const parts = WEEK_NAMES.slice(0, chosen.Weeks.length);
      const title = { odd: 'Нечётная неделя', even: 'Чётная неделя' };

      const groups = await stack().api('/api/group/');
      const reasons = chosen.Report && Array.isArray(chosen.Report.Reasons) ? chosen.Report.Reasons : [];
      const group = groups.find((g) => lessons.some((l) => l.Group === g.Groupnumber));
      const card = await stack().open(`/groupcard/?id=${group.ID}`);
      try {
        await card.locator('#published-week #published-stamp').waitFor();
        assert.match(await card.textContent('#published-stamp'), new RegExp(`Опубликована версия №${chosen.ID} · .*семестр с 07\\.09\\.2026`));
        for (const w of parts) {
          const part = card.locator(`#published-week .published-part[data-parity="${w}"]`);
          assert.equal((await part.locator('h3').textContent()).trim(), title[w]);
          const filled = await part.locator('td.lesson').evaluateAll((tds) => tds.filter((td) => td.textContent.trim()).length);
          assert.equal(filled, keysOf(lessons.filter((l) => l.Group === group.Groupnumber), w).length, `${title[w]} of ${group.Groupnumber}`);
        }
        assert.equal(await card.locator('#published-week table[data-table="unplaced"] tbody tr').count(),
          reasons.filter((r) => r.Group === group.Groupnumber).length);
        assert.equal(await card.locator('#stored-week, #generated-week').count(), 0, 'one timetable on the card');
        await card.setViewportSize({ width: 1366, height: 768 });
        await card.locator('#published-week').scrollIntoViewIfNeeded();
        await stack().screenshot(card, 'groupcard-published', false);
        assert.deepEqual(card.problems, []);
      } finally {
        await card.close();
      }

      const teachers = await stack().api('/api/teacher/');
      const teacher = teachers.find((t) => parts.every((w) => lessons.some((l) => l.Week === w && l.Teacher === shortName(t))));
      assert.ok(teacher, 'a teacher teaches in every week');
      const tcard = await stack().open(`/teachercard/?id=${teacher.ID}`);
      try {
        await tcard.locator('#published-week #published-stamp').waitFor();
        const rows = await tcard.locator('table[data-table="teacher-lessons"] tbody tr').evaluateAll((trs) => trs.map((tr) => ({
          parity: tr.querySelector('td[data-key="parity"]')?.textContent || '',
          slot: tr.querySelector('td[data-key="slot"]').textContent,
          group: tr.querySelector('td[data-key="group"]').textContent,
        })));
        for (const w of parts) {
          const listed = rows.filter((r) => parts.length === 1 || r.parity === title[w].toLowerCase()).map((r) => `${r.slot}/${r.group}`).sort();
          const expected = [...new Set(lessons.filter((l) => l.Week === w && l.Teacher === shortName(teacher))
            .map((l) => `${l.Day}/${l.Pair}/${l.Group}`))].map((k) => k.split('/').slice(1).join('/')).sort();
          assert.deepEqual(listed, expected, `${title[w]} of ${shortName(teacher)}`);
        }
        assert.deepEqual(tcard.problems, []);
      } finally {
        await tcard.close();
      }
    });
  });
}
