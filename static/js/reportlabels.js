// Russian names of the report's further sections and of their members: the one
// place to name a section the report gains. A name missing here is shown as the
// service wrote it.
export const REPORT_LABELS = {
  // Sections
  Hours: 'Часы по плану и по расписанию',
  Shape: 'Каким получился день',
  Availability: 'Недоступность преподавателей',
  Totals: 'Итого',
  Total: 'Итого',
  List: 'Список',
  Rows: 'Список',
  // Who and what
  Group: 'Группа',
  Subject: 'Дисциплина',
  Teacher: 'Преподаватель',
  Half: 'Подгруппа',
  Semester: 'Семестр',
  Weeks: 'Недель',
  Odd: 'Нечётная неделя',
  Even: 'Чётная неделя',
  OddPairs: 'Пар в нечётную неделю',
  EvenPairs: 'Пар в чётную неделю',
  PairsPerTwoWeeks: 'Пар за две недели',
  // Hours
  Plan: 'По плану, часов',
  PlanHours: 'По плану, часов',
  Planned: 'По плану, часов',
  Delivered: 'По расписанию за семестр, часов',
  DeliveredHours: 'По расписанию за семестр, часов',
  Scheduled: 'По расписанию за семестр, часов',
  Difference: 'Разница, часов',
  Diff: 'Разница, часов',
  Missing: 'Недодано, часов',
  // Shape figures
  MeanFirstPair: 'Средняя первая пара',
  AverageFirstPair: 'Средняя первая пара',
  FirstPair: 'Средняя первая пара',
  LatePairs: 'Пар седьмыми и позже',
  PairsFromSeventh: 'Пар седьмыми и позже',
  LateLessons: 'Пар седьмыми и позже',
  SinglePairDays: 'Дней с одной парой',
  SingleDays: 'Дней с одной парой',
  GroupDays: 'Учебных дней групп',
  TeacherDays: 'Рабочих дней преподавателей',
  GroupWindows: 'Окон у групп',
  TeacherWindows: 'Окон у преподавателей',
  Windows: 'Окон',
  LastPair: 'Последняя пара',
  MeanLastPair: 'Средняя последняя пара',
  Steps: 'Шагов поиска',
  Cut: 'Остановлен по времени',
};

export function reportLabel(name) {
  return REPORT_LABELS[name] || name;
}
