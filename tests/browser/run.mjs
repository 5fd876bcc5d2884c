// Browser tests of the department's pages: headless Chromium against the real
// service and a private MariaDB with the demo college. `node run.mjs`; exits
// non-zero on any failure. Screenshots go to $TIMETABLE_ARTIFACTS.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { startStack } from './harness.mjs';
import { navigationTests } from './navigation.mjs';
import { recordTests } from './records.mjs';
import { dailyTests } from './daily.mjs';
import { scheduleTests } from './schedule.mjs';
import { scheduleWeekTests } from './schedweek.mjs';
import { twoWeekTests } from './twoweeks.mjs';
import { availabilityTests } from './availability.mjs';
import { versionTests } from './versions.mjs';
import { viewTests } from './views.mjs';
import { roleTests } from './roles.mjs';

let stack = null;
const current = () => stack;

before(async () => { stack = await startStack(); });
after(async () => { if (stack) await stack.stop(); });

navigationTests(current);
roleTests(current);
recordTests(current);
dailyTests(current);
scheduleTests(current);
scheduleWeekTests(current);
twoWeekTests(current);
availabilityTests(current);
// Last: it publishes a version, which the cards then show.
versionTests(current);
// After it: the views insert a publication of their own.
viewTests(current);

test('no page loaded anything from outside the service', () => {
  assert.deepEqual(stack.outside, []);
});

test('the service served every page request without failing', () => {
  assert.equal(stack.child.exitCode, null, 'the service is still running');
  const output = fs.readFileSync(stack.consolePath, 'utf8');
  assert.doesNotMatch(output, /AddressSanitizer|runtime error:|LeakSanitizer/);
});
