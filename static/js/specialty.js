// The specialties page.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Специальности',
  addLabel: 'специальность',
  resource: 'specialty',
  fields: [
    { key: 'Code', label: 'Код', type: 'text', required: true, example: '09.02.07' },
    { key: 'Name', label: 'Название', type: 'text', required: true },
    { key: 'IDDuration', label: 'Срок обучения (код)', type: 'number' },
  ],
}]);
