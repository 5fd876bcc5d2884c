// The compact week of one teacher, cabinet or group: days as columns, lessons
// as rows, each cell listing the lessons of that slot. The printout, the
// teacher and cabinet views of the schedule page and the cards share it.
import { el } from './dom.js';
import { DAY_ORDER, DAY_SHORT } from './days.js';

const halfText = (half) => (half ? ` (${half === 'A' ? '1' : '2'} подгр.)` : '');

// lessons: entries of lessonsWhere; show: which parts a cell names
// ({ group, teacher, cabinet }); bell(slot) the time of a lesson number.
export function compactGrid(lessons, { show = { group: true, teacher: true, cabinet: true }, bell = () => '', name = 'compact' } = {}) {
  const days = DAY_ORDER.filter((d) => d !== 0 || lessons.some((l) => l.day === 0));
  const last = Math.max(0, ...lessons.map((l) => l.slot));
  if (!last) return el('p', { class: 'muted' }, 'Занятий нет');
  return el('div', { class: 'table-wrap' }, el('table', { class: 'week compact', 'data-table': name },
    el('thead', {}, el('tr', {}, el('th', { class: 'slot' }, 'Пара'), days.map((d) => el('th', { 'data-day': String(d) }, DAY_SHORT[d])))),
    el('tbody', {}, [...Array(last).keys()].map((i) => el('tr', { 'data-slot': String(i + 1) },
      el('th', { class: 'slot' }, String(i + 1), el('span', { class: 'bell' }, bell(i))),
      days.map((d) => el('td', { class: 'lesson', 'data-day': String(d) },
        lessons.filter((l) => l.day === d && l.slot === i + 1).map((l) => el('div', { class: 'entry', 'data-group': l.group },
          el('div', { class: 'subject' }, l.subject),
          el('div', { class: 'meta' },
            show.group ? el('span', { class: 'grp' }, `${l.group}${halfText(l.half)} `) : (l.half ? `${halfText(l.half).trim()} ` : ''),
            show.teacher ? el('span', { class: 'who' }, `${l.teacher} `) : '',
            show.cabinet && l.cabinet ? el('span', { class: 'room' }, `каб. ${l.cabinet}`) : ''))))))))));
}
