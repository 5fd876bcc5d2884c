// Reference lists: the records that other records point to by id, with the
// name under which each is shown and chosen. Pages load only the lists they need.
import { list } from './api.js';

export function teacherName(t) {
  return [t.Name, t.Surname, t.Patronymic].filter(Boolean).join(' ') || `Преподаватель №${t.ID}`;
}

// The name the timetable generator gives a teacher: the name whole, then the first
// two bytes of the surname and of the patronymic, each followed by a full stop
// (for Cyrillic that is exactly one letter: "Иванова А.П.").
export function teacherShortName(t) {
  const bytes = new TextEncoder();
  const decoder = new TextDecoder('utf-8');
  const cut = (s) => decoder.decode(bytes.encode(s || '').slice(0, 2));
  return `${t.Name || ''} ${cut(t.Surname)}.${cut(t.Patronymic)}.`;
}

const both = (short, long) => (short && long && short !== long ? `${short} — ${long}` : long || short || '');

export const REFS = {
  building: { path: '/api/building/', label: (r) => r.Address || `Корпус №${r.ID}` },
  classroom: { path: '/api/classroom/', label: (r) => (r.Name ? `ауд. ${r.Name}` : `Аудитория №${r.ID}`) },
  teacher: { path: '/api/teacher/', label: teacherName },
  specialty: { path: '/api/specialty/', label: (r) => both(r.Code, r.Name) || `Специальность №${r.ID}` },
  group: { path: '/api/group/', label: (r) => r.Groupnumber || `Группа №${r.ID}` },
  cycle: { path: '/api/cycle/', label: (r) => both(r.Shortname, r.Name) || `Цикл №${r.ID}` },
  module: { path: '/api/module/', label: (r) => both(r.Shortname, r.Name) || `Модуль №${r.ID}` },
  subjecttype: { path: '/api/subjecttype/', label: (r) => r.Name || `Тип №${r.ID}` },
  subject: { path: '/api/subject/', label: (r) => r.Name || r.Shortname || `Дисциплина №${r.ID}` },
  attestation: { path: '/api/attestation/', label: (r) => both(r.Shortname, r.Name) || `Форма №${r.ID}` },
  semester: { path: '/api/semester/', label: (r) => `Семестр №${r.ID} (${r.Weeksquantity} нед.)` },
  lesson: { path: '/api/bellschedule/', label: (r) => `${r.ID}: ${r.Timestart}–${r.Timeend}` },
  studyplan: { path: '/api/studyplan/', label: (r) => `План №${r.ID}` },
  subjectofplan: { path: '/api/subjectofplan/', label: (r) => `Строка плана №${r.ID}` },
};

// Loads the named lists; returns { name: { items, label } }. A list that fails to
// load is empty: the page still works, ids show as numbers.
export async function loadRefs(names) {
  const refs = {};
  await Promise.all(names.map(async (name) => {
    const def = REFS[name];
    let items = [];
    try { items = await list(def.path); } catch { items = []; }
    refs[name] = { items, label: def.label };
  }));
  // A study plan is known by its specialty.
  if (refs.studyplan && refs.specialty) {
    const specialties = refs.specialty;
    refs.studyplan.label = (r) => {
      const s = specialties.items.find((x) => x.ID === r.IDSpecialty);
      return s ? `План №${r.ID}: ${specialties.label(s)}` : `План №${r.ID}`;
    };
  }
  return refs;
}
