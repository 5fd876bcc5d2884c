// Names of the week's days as the service and the generator spell them.

// The group schedule endpoints look days up by these English names.
export const WEEKDAYS = ['monday', 'tuesday', 'wednesday', 'thursday', 'friday', 'saturday'];

export const WEEKDAY_RU = {
  monday: 'Понедельник', tuesday: 'Вторник', wednesday: 'Среда',
  thursday: 'Четверг', friday: 'Пятница', saturday: 'Суббота', sunday: 'Воскресенье',
};

// The generated week lists its days Monday first, Sunday last.
export const WEEK_ORDER_RU = ['Понедельник', 'Вторник', 'Среда', 'Четверг', 'Пятница', 'Суббота', 'Воскресенье'];
export const WEEK_ORDER_SHORT = ['Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб', 'Вс'];

export function weekdayRu(name) {
  return WEEKDAY_RU[String(name || '').toLowerCase()] || name || '';
}

export function weekdayIndex(name) {
  const i = WEEKDAYS.indexOf(String(name || '').toLowerCase());
  return i < 0 ? 99 : i;
}
