// What a token may do decides what the pages offer: a viewer's token sees no
// write controls, an editor's no admin-only ones. A second service on the same
// database runs with the write rule and a token of each role.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

const TOKENS = [
  { Name: 'Читатель', Token: 'viewer-token-0123456789abcdef', Role: 'viewer' },
  { Name: 'Редактор', Token: 'editor-token-0123456789abcdef', Role: 'editor' },
  { Name: 'Админ', Token: 'admin-token-0123456789abcdef', Role: 'admin' },
];

// token (none: no token kept), whether writes and admin-only things are offered
const CASES = [
  ['viewer', TOKENS[0].Token, false, false],
  ['editor', TOKENS[1].Token, true, false],
  ['admin', TOKENS[2].Token, true, true],
  // Without a token the write controls stay: the refusal leads to the token page.
  ['no token', '', true, false],
];

export function roleTests(stack) {
  describe('pages by role', () => {
    let base = null;
    const service = async () => {
      base ??= await stack().startService({ TIMETABLE_AUTH: 'writes' }, TOKENS);
      return base;
    };

    // Opens PATH with TOKEN kept in the browser and waits for the role's answer.
    async function openAs(token, path) {
      const page = await stack().open(path, await service());
      await page.evaluate((t) => { if (t) localStorage.setItem('timetable.token', t); else localStorage.removeItem('timetable.token'); }, token);
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      await page.waitForSelector('html[data-may-write]', { state: 'attached' });
      return page;
    }

    for (const [role, token, mayWrite, mayAdmin] of CASES) {
      test(`${role}: the teachers page ${mayWrite ? 'offers' : 'hides'} adding and editing, the change log is ${mayAdmin ? 'linked' : 'hidden'}`, async () => {
        const page = await openAs(token, '/teacher/');
        try {
          await page.waitForSelector('table tbody tr');
          assert.equal(await page.locator('details.add').first().isVisible(), mayWrite);
          assert.equal(await page.getByRole('button', { name: 'Изменить' }).first().isVisible(), mayWrite);
          assert.equal(await page.locator('nav.nav a[href="/audit/"]').isVisible(), mayAdmin);
          assert.deepEqual(page.problems, []);
        } finally {
          await page.close();
        }
      });
    }

    test('viewer: the schedule page offers neither saving a version nor publishing', async () => {
      const page = await openAs(TOKENS[0].Token, '/schedule/');
      try {
        assert.equal(await page.locator('#version-save').isVisible(), false);
        assert.equal(await page.locator('#versions-compare').isVisible(), true);
      } finally {
        await page.close();
      }
    });
  });
}
