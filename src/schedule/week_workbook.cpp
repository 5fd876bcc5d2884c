/*
 * Lays out a generated week, or an odd/even cycle, as an in-memory Workbook: fillDaySheet fills
 * the day sheets, and this file fills the report sheet. workbookBytes turns a workbook into XLSX
 * bytes by writing a unique temporary file, reading it back and unlinking it on every path.
 * saveWorkbook hands those bytes to files::replaceFile. The vector overload falls back to the
 * single-week layout when fewer than two weeks are given.
 */
#include "schedule/week_workbook.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "files/replace_file.hpp"
#include "files/whole_file.hpp"

namespace schedule {
namespace {

// The report as rows of text: the totals, then the missing lessons with their
// reasons, then the broken rules, then the windows.
void fillReportSheet(Sheet& sheet, const Report& r) {
    // The row counter is shared by every line call; each call writes its cells from column 0 and
    // then moves one row down, so a bare ++row leaves one blank row between sections.
    std::uint32_t row = 0;
    auto line = [&](std::initializer_list<std::string> cells) {
        std::uint32_t col = 0;
        for (const std::string& c : cells) sheet.set(row, col++, c);
        ++row;
    };
    auto n = [](std::uint64_t v) { return std::to_string(v); };
    line({"Отчёт о расписании недели"});
    line({"Требуется занятий", n(r.Required)});
    line({"Поставлено", n(r.Placed)});
    line({"Не поставлено", n(r.Unplaced)});
    line({"Можно поставить при любом расписании", n(r.Placeable)});
    line({"Нарушений правил", n(r.violations())});
    line({"Окна групп", n(r.GroupWindowsTotal)});
    line({"Окна преподавателей", n(r.TeacherWindowsTotal)});
    line({"Больше всего окон", r.WorstTeacher.Name, n(r.WorstTeacher.Windows)});
    char buf[32];
    // The mean is shown with two decimals, e.g. 2.5 becomes "2.50".
    std::snprintf(buf, sizeof buf, "%.2f", r.DayShape.MeanFirstPair);
    line({"Средняя первая пара", buf});
    line({"Пар с 7-й и позже", n(r.DayShape.LatePairs)});
    line({"Дней с одной парой", n(r.DayShape.SingleDays), "из " + n(r.DayShape.GroupDays)});
    line({"Рабочих дней преподавателей", n(r.DayShape.TeacherDays)});
    // The hours table and its totals row are written only when the report has hour lines;
    // otherwise the blank row and header are skipped too.
    if (!r.Hours.empty()) {
        ++row;
        line({"Группа", "Предмет", "Подгруппа", "Часов по плану", "Часов за семестр", "Разница"});
        for (const HoursLine& h : r.Hours)
            line({h.Group, h.Subject, h.Half, n(h.Plan), n(h.Delivered), std::to_string(h.Difference)});
        line({"Всего", "", "", n(r.PlanHours), n(r.DeliveredHours), std::to_string(r.HoursDifference)});
    }
    ++row;
    line({"Группа", "Предмет", "Подгруппа", "Не поставлено", "Причина", "Что можно сделать"});
    for (const UnplacedReason& u : r.Reasons) line({u.Group, u.Subject, u.Half, n(u.Units), u.Reason, u.Move});
    ++row;
    line({"Нарушение", "Описание"});
    for (const Violation& v : r.Violations) line({v.Kind, v.Text});
    // Columns 4 and 5 hold the reason and the suggested move of the unplaced table, so they get
    // the widest settings, 80 and 60.
    sheet.colWidths[0] = COL_W;
    sheet.colWidths[1] = COL_W;
    sheet.colWidths[4] = 80;
    sheet.colWidths[5] = 60;
}

}  // namespace

Workbook weekWorkbook(const Week& week, const Report* report) {
    Workbook wb;
    // The loop runs from Monday to Saturday, so Sunday never gets a sheet. A week shorter than a
    // day's index gets an empty sheet for that day.
    for (std::size_t d = index(DayType::MONDAY); d <= index(DayType::SATURDAY); ++d) {
        wb.addSheet(dayName(static_cast<DayType>(d)) + "-" + std::to_string(d));
        static const DayList none;
        fillDaySheet(wb.last(), d < week.size() ? week[d] : none);
    }
    if (report != nullptr) {
        wb.addSheet("Отчёт");
        fillReportSheet(wb.last(), *report);
    }
    return wb;
}

std::string cycleSheetName(int day, int parity) {
    static const char* const NAMES[] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                                        "Четверг",     "Пятница",     "Суббота"};
    // day % 7 keeps the table index in range. Parity 0 means odd and any other value means even,
    // e.g. (1, 0) gives "Понедельник (нечётная)".
    return std::string(NAMES[day % 7]) + (parity == 0 ? " (нечётная)" : " (чётная)");
}

Workbook weekWorkbook(const std::vector<Week>& weeks, const Report* report) {
    static const Week none;
    // An empty vector gives six empty day sheets. With more than two weeks, only the first two are
    // laid out, since parity reaches only 1.
    if (weeks.size() < 2) return weekWorkbook(weeks.empty() ? none : weeks.front(), report);
    Workbook wb;
    static const DayList empty;
    // Days are the outer loop, so each day's odd sheet is followed directly by its even sheet.
    for (std::size_t d = index(DayType::MONDAY); d <= index(DayType::SATURDAY); ++d)
        for (int parity = 0; parity < 2; ++parity) {
            const Week& week = weeks[static_cast<std::size_t>(parity)];
            wb.addSheet(cycleSheetName(static_cast<int>(d), parity));
            fillDaySheet(wb.last(), d < week.size() ? week[d] : empty);
        }
    if (report != nullptr) {
        wb.addSheet("Отчёт");
        fillReportSheet(wb.last(), *report);
    }
    return wb;
}

Result<std::string> workbookBytes(const Workbook& wb) {
    const char* dir = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkstemp rewrites the XXXXXX in the string's own
    // buffer and creates the file exclusively.
    std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/timetable-week-XXXXXX";
    int fd = ::mkstemp(path.data());
    if (fd < 0) return fail<std::string>("cannot create a temporary file for the workbook");
    ::close(fd);
    if (auto written = wb.write(path); !written) {
        ::unlink(path.c_str());
        return fail<std::string>(written.error());
    }
    auto bytes = files::readWholeFile(path);
    ::unlink(path.c_str());
    // An empty read-back counts as failure as well. The file is already unlinked whether or not
    // the read succeeded.
    if (!bytes || bytes->empty()) return fail<std::string>("the workbook could not be read back");
    return bytes;
}

Result<void> saveWorkbook(const Workbook& wb, const std::string& file) {
    auto bytes = workbookBytes(wb);
    // The error is prefixed with the target file name.
    if (!bytes) return fail(file + ": " + bytes.error());
    return files::replaceFile(file, *bytes);
}

}  // namespace schedule
