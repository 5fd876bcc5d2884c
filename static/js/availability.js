// A teacher's unavailability as data: the service's list of entries
// ({ Week: 'odd'|'even'|'both', Day: 1..6, Pairs: [1..11] }, empty Pairs = the
// whole day) read into one set of blocked pairs per week parity, and written
// back in the smallest list that means the same. No DOM here.

export const AVAILABILITY_DAYS = [1, 2, 3, 4, 5, 6]; // Monday .. Saturday
export const AVAILABILITY_PAIRS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11];
export const PARITIES = ['odd', 'even'];
const WEEK_ORDER = ['both', 'odd', 'even'];

// Blocked pairs: { odd: { day: Set(pairs) }, even: { … } }, every day present.
export function emptyBlocked() {
  const out = {};
  for (const parity of PARITIES) {
    out[parity] = {};
    for (const day of AVAILABILITY_DAYS) out[parity][day] = new Set();
  }
  return out;
}

const isDay = (d) => Number.isInteger(d) && d >= 1 && d <= 6;
const isPair = (p) => Number.isInteger(p) && p >= 1 && p <= 11;

// The service's reply ({ Unavailable: [...] }) or the list itself as blocked
// pairs; entries the pages cannot place (another day, week or pair) are left
// out and counted in `skipped`, so the caller can say so.
export function blockedOf(reply) {
  const blocked = emptyBlocked();
  const entries = Array.isArray(reply) ? reply : (reply && Array.isArray(reply.Unavailable) ? reply.Unavailable : []);
  let skipped = 0;
  for (const entry of entries) {
    const day = Number(entry && entry.Day);
    const week = entry && entry.Week;
    if (!isDay(day) || !WEEK_ORDER.includes(week)) { skipped += 1; continue; }
    const pairs = Array.isArray(entry.Pairs) ? entry.Pairs.map(Number) : [];
    if (pairs.some((p) => !isPair(p))) skipped += 1;
    const valid = pairs.filter(isPair);
    const which = pairs.length === 0 ? AVAILABILITY_PAIRS : valid;
    for (const parity of week === 'both' ? PARITIES : [week]) {
      for (const p of which) blocked[parity][day].add(p);
    }
  }
  return { blocked, skipped };
}

const sorted = (set) => [...set].sort((a, b) => a - b);
const pairsField = (set) => (set.size === AVAILABILITY_PAIRS.length ? [] : sorted(set));
const entriesOf = (parts) => parts.filter(([, set]) => set.size > 0);
// What a list of entries costs: entries first, then pair numbers written.
const cost = (parts) => [parts.length, parts.reduce((n, [, set]) => n + pairsField(set).length, 0)];
const cheaper = (a, b) => a[0] - b[0] || a[1] - b[1];

// The smallest list meaning `blocked`: per day, the pairs blocked in both weeks
// as one "both" entry and the rest per week; a whole day as empty Pairs. Where
// a week blocked whole makes the two weeks apart shorter (the odd week's whole
// day and one pair of the even week), they go apart. Ordered by day, then
// both, odd, even.
export function compactForm(blocked) {
  const out = [];
  for (const day of AVAILABILITY_DAYS) {
    const odd = blocked.odd[day] || new Set();
    const even = blocked.even[day] || new Set();
    const both = new Set([...odd].filter((p) => even.has(p)));
    const shared = entriesOf([
      ['both', both],
      ['odd', new Set([...odd].filter((p) => !both.has(p)))],
      ['even', new Set([...even].filter((p) => !both.has(p)))],
    ]);
    const apart = entriesOf([['odd', odd], ['even', even]]);
    const best = cheaper(cost(apart), cost(shared)) < 0 ? apart : shared;
    for (const [week, set] of best) out.push({ Week: week, Day: day, Pairs: pairsField(set) });
  }
  out.sort((a, b) => a.Day - b.Day || WEEK_ORDER.indexOf(a.Week) - WEEK_ORDER.indexOf(b.Week));
  return { Unavailable: out };
}

// Whether pair `pair` of `day` is blocked in the view `view` ('odd', 'even' or
// 'both'): true or false, or 'mixed' in the both-weeks view when only one week has it.
export function stateOf(blocked, view, day, pair) {
  if (view !== 'both') return blocked[view][day].has(pair);
  const inOdd = blocked.odd[day].has(pair);
  const inEven = blocked.even[day].has(pair);
  return inOdd && inEven ? true : (inOdd || inEven ? 'mixed' : false);
}

// Blocks or frees pairs of a day in the view's weeks (both weeks for 'both').
export function setPairs(blocked, view, day, pairs, on) {
  for (const parity of view === 'both' ? PARITIES : [view]) {
    for (const p of pairs) {
      if (on) blocked[parity][day].add(p); else blocked[parity][day].delete(p);
    }
  }
}

export function copyBlocked(blocked) {
  const out = emptyBlocked();
  for (const parity of PARITIES) for (const day of AVAILABILITY_DAYS) out[parity][day] = new Set(blocked[parity][day]);
  return out;
}

export function sameBlocked(a, b) {
  return PARITIES.every((parity) => AVAILABILITY_DAYS.every((day) => a[parity][day].size === b[parity][day].size
    && [...a[parity][day]].every((p) => b[parity][day].has(p))));
}
