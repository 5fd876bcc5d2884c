// The teachers page: the list, the add form and in-place editing.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Преподаватели',
  addLabel: 'преподавателя',
  resource: 'teacher',
  // By surname, then first name and patronymic, as staff look teachers up.
  sortBy: 'Name',
  fields: [
    { key: 'Name', label: 'Фамилия', type: 'text', required: true, href: (t) => `/teachercard/?id=${t.ID}`,
      sortValue: (t) => [t.Name, t.Surname, t.Patronymic].join(' '), example: 'Иванова' },
    { key: 'Surname', label: 'Имя', type: 'text' },
    { key: 'Patronymic', label: 'Отчество', type: 'text' },
    { key: 'IDClassroom', label: 'Кабинет', type: 'ref', ref: 'classroom' },
  ],
}], { refNames: ['classroom'] });
