// The generated week as data: normalising the service's reply, reading a slot's
// two halves, filtering and counting. No DOM here, so the grid and the print view
// read the week the same way.

export const SLOTS = 11;

// A week is seven day lists, index = day number (0 = Sunday); an empty day is null.
export function normalizeWeek(reply) {
  const days = Array.isArray(reply) ? reply.slice(0, 7) : [];
  while (days.length < 7) days.push(null);
  return days.map((day) => (Array.isArray(day) ? day.filter((s) => s && typeof s === 'object') : []));
}

const pair = (v) => (Array.isArray(v) ? [String(v[0] ?? ''), String(v[1] ?? '')] : ['', '']);

// The halves of one slot: [A, B], each { subject, teacher, cabinet } or null when free.
export function halves(row) {
  const subject = pair(row && row.Subject);
  const teacher = pair(row && row.Teacher);
  const cabinet = pair(row && row.Cabinet);
  return [0, 1].map((i) => (subject[i] ? { subject: subject[i], teacher: teacher[i], cabinet: cabinet[i] } : null));
}

// A whole-group lesson holds the same subject in both halves (a double lesson
// keeps its second teacher and cabinet in half B).
export function isWhole([a, b]) {
  return Boolean(a && b && a.subject === b.subject);
}

export function matches(half, filter) {
  if (!half) return false;
  if (filter.teacher && half.teacher !== filter.teacher) return false;
  if (filter.cabinet && half.cabinet !== filter.cabinet) return false;
  return true;
}

// What the filter leaves of one slot: the halves that match (others become free).
export function visibleHalves(row, filter) {
  return halves(row).map((h) => (matches(h, filter) ? h : null));
}

export function names(week) {
  const groups = new Set();
  const teachers = new Set();
  const cabinets = new Set();
  for (const day of week) {
    for (const schedule of day) {
      if (schedule.Group) groups.add(schedule.Group);
      for (const row of schedule.Table || []) {
        for (const h of halves(row)) {
          if (!h) continue;
          if (h.teacher) teachers.add(h.teacher);
          if (h.cabinet) cabinets.add(h.cabinet);
        }
      }
    }
  }
  const sort = (set) => [...set].sort((a, b) => a.localeCompare(b, 'ru', { numeric: true }));
  return { groups: sort(groups), teachers: sort(teachers), cabinets: sort(cabinets) };
}

// Lessons per group (slots taken, and per subgroup) and per teacher (slots in
// which they teach), over the whole week.
export function countLessons(week) {
  const groups = new Map();
  const teachers = new Map();
  for (const day of week) {
    for (const schedule of day) {
      const g = groups.get(schedule.Group) || { name: schedule.Group, total: 0, a: 0, b: 0 };
      groups.set(schedule.Group, g);
      for (const row of schedule.Table || []) {
        const [a, b] = halves(row);
        if (a || b) g.total += 1;
        if (a) g.a += 1;
        if (b) g.b += 1;
        const who = new Set([a && a.teacher, b && b.teacher].filter(Boolean));
        for (const name of who) {
          const t = teachers.get(name) || { name, total: 0 };
          t.total += 1;
          teachers.set(name, t);
        }
      }
    }
  }
  return { groups: [...groups.values()], teachers: [...teachers.values()] };
}

// The two weeks of a two-week reply ("Weeks": [odd, even]), or null for a
// reply of one week.
function normalizeWeeks(weeks) {
  return Array.isArray(weeks) && weeks.length === 2 ? weeks.map(normalizeWeek) : null;
}

// The reply of /api/schedule/week: { Seed, Mode, Week, Report }, with two weeks
// also "Weeks": [odd, even] (then Week is the odd one) and "Cut": true when the
// time cap stopped the search. The week is kept by day number (0 = Sunday) as sent.
// `weeks` is the weeks parameter the week was asked with ('' for the service's default).
export function generatedOf(reply, at = new Date(), weeks = '') {
  const r = reply && typeof reply === 'object' ? reply : {};
  return {
    at,
    seed: String(r.Seed ?? ''),
    mode: r.Mode === 'described' ? 'described' : 'complete',
    source: r.source || 'db',
    week: normalizeWeek(r.Week),
    weeks: normalizeWeeks(r.Weeks),
    weeksAsked: weeks === '1' || weeks === '2' ? weeks : '',
    cut: r.Cut === true,
    report: r.Report && typeof r.Report === 'object' ? r.Report : null,
  };
}

export const PARITY_RU = { odd: 'нечётная неделя', even: 'чётная неделя' };
export const PARITIES = ['odd', 'even'];

// The week of a parity: of two weeks the odd or the even one; a single week is
// every parity's.
export function weekOf(g, parity = 'odd') {
  return g.weeks ? g.weeks[parity === 'even' ? 1 : 0] : g.week;
}

export const CUT_TEXT = 'Поиск остановлен по времени: это не окончательная неделя этого номера. '
  + 'Тот же номер может дать другую неделю, когда сервер менее загружен; сформируйте её ещё раз позже.';

export const MODE_RU = { described: 'основной алгоритм', complete: 'полный перебор' };
export const SOURCE_RU = { db: 'база данных', files: 'входные файлы' };

// "Сформировано 17.12.2026, 09:00 · полный перебор · номер 42": what identifies a week
// (a kept version's week is named by its number first).
export function stampText(g) {
  return `${g.version ? `Версия №${g.version.ID} · ` : ''}Сформировано ${g.at.toLocaleString('ru-RU')} · ${MODE_RU[g.mode]} · ${SOURCE_RU[g.source] || g.source} · номер ${g.seed}`
    + `${g.weeks ? ' · две недели' : ''}${g.cut ? ' · поиск остановлен по времени' : ''}`;
}

// The parameters that give the same week again, for the week and the workbook:
// two weeks are asked as two; otherwise the weeks parameter goes only when it
// was asked for, so a service without it is asked as before.
export function weekQuery(g) {
  const params = { mode: g.mode, source: g.source, seed: g.seed };
  const weeks = g.weeks ? '2' : g.weeksAsked;
  if (weeks) params.weeks = weeks;
  return new URLSearchParams(params).toString();
}

// The week last shown on the schedule page is kept in the browser, so the page
// shows that same week again after a reload without generating anew.
const STORE = 'timetable.generated';

export function saveGenerated(g) {
  try { localStorage.setItem(STORE, JSON.stringify({ ...g, at: g.at.toISOString() })); } catch { /* storage full: screen only */ }
}

export function savedGenerated() {
  try {
    const saved = JSON.parse(localStorage.getItem(STORE) || 'null');
    if (!saved || !saved.week) return null;
    return {
      ...saved, at: new Date(saved.at), week: normalizeWeek(saved.week), weeks: normalizeWeeks(saved.weeks),
      weeksAsked: saved.weeksAsked || '', cut: saved.cut === true,
    };
  } catch {
    return null;
  }
}

// Every lesson half of the week that passes `keep(schedule, half)`, as
// { day, slot, group, half: 'A'|'B'|'', subject, teacher, cabinet }; a whole-group
// lesson is one entry.
export function lessonsWhere(week, keep) {
  const out = [];
  week.forEach((day, d) => day.forEach((schedule) => (schedule.Table || []).forEach((row, s) => {
    const pairOf = halves(row);
    const whole = isWhole(pairOf);
    pairOf.forEach((h, i) => {
      if (!h || !keep(schedule, h) || (whole && i === 1 && keep(schedule, pairOf[0]))) return;
      out.push({ day: d, slot: s + 1, group: schedule.Group, half: whole ? '' : (i ? 'B' : 'A'), ...h });
    });
  })));
  return out;
}

// The lessons of one teacher: { day, slot, group, subject, cabinet }, in week order.
export function teacherLessons(week, teacher) {
  const out = [];
  week.forEach((day, d) => day.forEach((schedule) => (schedule.Table || []).forEach((row, s) => {
    const seen = new Set();
    for (const h of halves(row)) {
      if (!h || h.teacher !== teacher || seen.has(h.subject + h.cabinet)) continue;
      seen.add(h.subject + h.cabinet);
      out.push({ day: d, slot: s + 1, group: schedule.Group, subject: h.subject, cabinet: h.cabinet });
    }
  })));
  return out.sort((a, b) => (a.day + 6) % 7 - (b.day + 6) % 7 || a.slot - b.slot || a.group.localeCompare(b.group, 'ru'));
}
