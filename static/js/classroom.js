// The classrooms page: rooms with their buildings; the buildings are read-only.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Аудитории',
  addLabel: 'аудиторию',
  resource: 'classroom',
  fields: [
    { key: 'Name', label: 'Аудитория', type: 'text', required: true, example: '214' },
    { key: 'Placequantity', label: 'Мест', type: 'number' },
    { key: 'Iscomputer', label: 'Компьютерный класс', type: 'bool' },
    { key: 'IDBuilding', label: 'Корпус', type: 'ref', ref: 'building' },
  ],
}, {
  title: 'Корпуса',
  resource: 'building',
  canCreate: false,
  canEdit: false,
  hint: 'Корпуса ведутся в базе данных; здесь они только для справки.',
  fields: [{ key: 'Address', label: 'Адрес', type: 'text' }],
}], { refNames: ['building'] });
