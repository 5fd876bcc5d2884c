// The subjects page: subjects with their professional module and type; the list
// can be narrowed to one module through the service's lookup by module.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Дисциплины',
  addLabel: 'дисциплину',
  resource: 'subject',
  lookup: { label: 'Только модуль', all: 'Все модули', ref: 'module', path: (id) => `/api/subject/module/${id}` },
  fields: [
    { key: 'Name', label: 'Название', type: 'text', required: true },
    { key: 'Shortname', label: 'Сокращение', type: 'text' },
    { key: 'ID_professionalmodule', label: 'Профессиональный модуль', type: 'ref', ref: 'module' },
    { key: 'IDStype', label: 'Тип', type: 'ref', ref: 'subjecttype' },
  ],
}], { refNames: ['module', 'subjecttype'] });
