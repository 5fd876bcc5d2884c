// The groups page: groups with their specialty and curator.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Группы',
  addLabel: 'группу',
  resource: 'group',
  fields: [
    { key: 'Groupnumber', label: 'Группа', type: 'text', required: true, placeholder: 'ИС-21' },
    { key: 'IDSpecialty', label: 'Специальность', type: 'ref', ref: 'specialty' },
    { key: 'Year', label: 'Год', type: 'number', placeholder: '2024' },
    { key: 'IDTeacher', label: 'Куратор', type: 'ref', ref: 'teacher' },
    { key: 'Studentsquantity', label: 'Студентов', type: 'number' },
  ],
}], { refNames: ['specialty', 'teacher'] });
