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

// The generated week of /api/schedule/week lists its days by day number, 0 = Sunday.
export const DAY_RU = ['Воскресенье', 'Понедельник', 'Вторник', 'Среда', 'Четверг', 'Пятница', 'Суббота'];
export const DAY_SHORT = ['Вс', 'Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб'];
// Monday first on screen and on paper, Sunday last.
export const DAY_ORDER = [1, 2, 3, 4, 5, 6, 0];
