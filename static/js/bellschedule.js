// The bell schedule: the start and end of every lesson of the day.
import { mountPage } from './resource.js';

mountPage([{
  title: 'Пары',
  addLabel: 'пару',
  resource: 'bellschedule',
  idLabel: 'Пара',
  fields: [
    { key: 'Timestart', label: 'Начало', type: 'text', required: true, example: '08:30' },
    { key: 'Timeend', label: 'Конец', type: 'text', required: true, example: '10:00' },
  ],
}]);
