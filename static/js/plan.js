// Study plans and their subjects, with the small reference tables they use:
// subject types, attestation forms and semesters.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Учебные планы',
  addLabel: 'учебный план',
  resource: 'studyplan',
  fields: [
    { key: 'IDSpecialty', label: 'Специальность', type: 'ref', ref: 'specialty' },
  ],
}, {
  title: 'Дисциплины учебных планов',
  addLabel: 'дисциплину в план',
  resource: 'subjectofplan',
  fields: [
    { key: 'IDPlan', label: 'Учебный план', type: 'ref', ref: 'studyplan' },
    { key: 'IDSubject', label: 'Дисциплина', type: 'ref', ref: 'subject' },
    { key: 'Hoursquantitytotal', label: 'Всего часов', type: 'number' },
  ],
}, {
  title: 'Типы дисциплин',
  addLabel: 'тип дисциплины',
  resource: 'subjecttype',
  fields: [{ key: 'Name', label: 'Название', type: 'text', required: true }],
}, {
  title: 'Формы аттестации',
  resource: 'attestation',
  canCreate: false,
  hint: 'Новые формы аттестации добавляются в базе данных; здесь их можно переименовать.',
  fields: [
    { key: 'Name', label: 'Название', type: 'text' },
    { key: 'Shortname', label: 'Сокращение', type: 'text' },
  ],
}, {
  title: 'Семестры',
  resource: 'semester',
  canCreate: false,
  canEdit: false,
  hint: 'Семестры ведутся в базе данных; здесь они только для справки.',
  fields: [{ key: 'Weeksquantity', label: 'Недель', type: 'number' }],
}], { refNames: ['specialty', 'studyplan', 'subject'] });
