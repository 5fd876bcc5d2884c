// Cycles and the professional modules that belong to them.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Циклы',
  addLabel: 'цикл',
  resource: 'cycle',
  fields: [
    { key: 'Name', label: 'Название', type: 'text', required: true },
    { key: 'Shortname', label: 'Сокращение', type: 'text' },
  ],
}, {
  title: 'Профессиональные модули',
  addLabel: 'модуль',
  resource: 'module',
  fields: [
    { key: 'Name', label: 'Название', type: 'text', required: true },
    { key: 'Shortname', label: 'Сокращение', type: 'text', example: 'ПМ.01' },
    { key: 'IDCycle', label: 'Цикл', type: 'ref', ref: 'cycle' },
  ],
}], { refNames: ['cycle'] });
