// The subjects page: subjects with their professional module and type.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Дисциплины',
  addLabel: 'дисциплину',
  resource: 'subject',
  fields: [
    { key: 'Name', label: 'Название', type: 'text', required: true },
    { key: 'Shortname', label: 'Сокращение', type: 'text' },
    { key: 'ID_professionalmodule', label: 'Профессиональный модуль', type: 'ref', ref: 'module' },
    { key: 'IDStype', label: 'Тип', type: 'ref', ref: 'subjecttype' },
  ],
}], { refNames: ['module', 'subjecttype'] });
