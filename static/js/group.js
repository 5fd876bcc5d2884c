// The groups page: groups with their specialty and curator; the list can be
// narrowed to one specialty through the service's lookup by specialty.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Группы',
  addLabel: 'группу',
  resource: 'group',
  sortBy: 'Groupnumber',
  lookup: { label: 'Только специальность', all: 'Все специальности', ref: 'specialty', path: (id) => `/api/group/specialty/${id}` },
  fields: [
    { key: 'Groupnumber', label: 'Группа', type: 'text', required: true, example: 'ИС-21', href: (g) => `/groupcard/?id=${g.ID}` },
    { key: 'IDSpecialty', label: 'Специальность', type: 'ref', ref: 'specialty' },
    { key: 'Year', label: 'Год', type: 'number', example: '2024' },
    { key: 'IDTeacher', label: 'Куратор', type: 'ref', ref: 'teacher' },
    { key: 'Studentsquantity', label: 'Студентов', type: 'number' },
  ],
}], { refNames: ['specialty', 'teacher'] });
