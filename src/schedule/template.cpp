// The week template: a whole week generated on a copy, so the generator it is
// called on stays as it was.
#include "schedule/generator.hpp"
#include "schedule/workbook.hpp"

namespace schedule {

Week Generator::Template() const {
    Week week(7);
    Generator copy = *this;  // its own maps, counts and reservations

    const std::string file = "output/template.xlsx";
    Result<Workbook> wb = fail<Workbook>("not asked for");
    if (Debug) wb = CreateXLSX(file);

    const int start = static_cast<int>(index(copy.Day));
    for (int i = start; i < start + 7; ++i) {
        DayList day = copy.Generate();
        if (Debug && wb) (void)copy.WriteXLSX(*wb, file, day, i);  // a failed save keeps the last good file
        week[static_cast<std::size_t>(i % 7)] = std::move(day);
    }
    return week;
}

}  // namespace schedule
