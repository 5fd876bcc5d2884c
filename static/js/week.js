// The generated week as data: normalising the service's reply, reading a slot's
// two halves, filtering and counting. No DOM here, so the grid and the print view
// read the week the same way.

export const SLOTS = 11;

// The reply is an array of seven day lists (Monday..Sunday); an empty day is null.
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

// The last generated week is kept in the browser, so the schedule page and the
// teacher card can show it again without generating anew.
const STORE = 'timetable.week';

export function saveWeek(week, at = new Date()) {
  try { localStorage.setItem(STORE, JSON.stringify({ at: at.toISOString(), week })); } catch { /* storage full: screen only */ }
}

export function savedWeek() {
  try {
    const saved = JSON.parse(localStorage.getItem(STORE) || 'null');
    return saved && saved.week ? { at: new Date(saved.at), week: normalizeWeek(saved.week) } : null;
  } catch {
    return null;
  }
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
  return out.sort((a, b) => a.day - b.day || a.slot - b.slot || a.group.localeCompare(b.group, 'ru'));
}
