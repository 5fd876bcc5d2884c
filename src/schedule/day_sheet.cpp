// The day sheet: groups three to a row block, each with subject, teacher and
// cabinet columns and one row per slot.
#include <string>

#include "schedule/generator.hpp"
#include "schedule/workbook.hpp"

namespace schedule {
namespace {

constexpr std::uint32_t BLOCK_ROWS = 13;

// Subject of a slot: once when both halves agree, otherwise "X (A)\nY (B)".
std::string subjectText(const std::array<std::string, 2>& p) {
    const std::string& a = p[HALF_A];
    const std::string& b = p[HALF_B];
    if (a == b) return a;
    std::string s;
    if (!a.empty()) s = a + " (A)";
    if (!b.empty()) s += "\n" + b + " (B)";
    return s;
}

// Teacher or cabinet of a slot: once when both halves agree, otherwise one per line.
std::string pairText(const std::array<std::string, 2>& p) {
    const std::string& a = p[HALF_A];
    const std::string& b = p[HALF_B];
    if (a == b) return a;
    std::string s = a;
    if (!b.empty()) s += "\n" + b;
    return s;
}

}  // namespace

void fillDaySheet(Sheet& sheet, const DayList& day) {
    const std::size_t n = day.size();
    const std::size_t blocks = n == 0 ? 1 : (n + 2) / 3;
    for (std::uint32_t col = 1; col <= 9; ++col) sheet.colWidths[col] = COL_W;
    for (std::uint32_t r = 0; r < blocks; ++r) {
        const std::uint32_t top = BLOCK_ROWS * r;  // row 13r+1, counted from 0
        for (std::uint32_t i = 0; i < BLOCK_ROWS; ++i) sheet.rowHeights[top + i] = ROW_H;
        sheet.set(top, 0, "Пара");
        for (std::uint32_t i = 0; i + 1 < BLOCK_ROWS; ++i) sheet.set(top + 1 + i, 0, std::to_string(i));
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Schedule& rec = day[k];
        const std::uint32_t top = BLOCK_ROWS * static_cast<std::uint32_t>(k / 3);
        const std::uint32_t col = 1 + 3 * static_cast<std::uint32_t>(k % 3);
        sheet.set(top, col, "Группа " + rec.Group);
        sheet.merges.push_back(Merge{top, col, top, col + 2});
        sheet.set(top + 1, col, "Предмет");
        sheet.set(top + 1, col + 1, "Преподаватель");
        sheet.set(top + 1, col + 2, "Кабинет");
        for (std::size_t s = 0; s < NUM_TABLES && s < rec.Table.size(); ++s) {
            const Row& row = rec.Table[s];
            const std::uint32_t r = top + 2 + static_cast<std::uint32_t>(s);
            sheet.set(r, col, subjectText(row.Subject));
            sheet.set(r, col + 1, pairText(row.Teacher));
            sheet.set(r, col + 2, pairText(row.Cabinet));
        }
        sheet.colWidths[col + 2] = COL_W_CAB;
    }
}

Result<void> Generator::WriteXLSX(Workbook& wb, const std::string& file, const DayList& day, int number) const {
    // Day has moved on already: the sheet is named after the day just generated.
    const DayType shown = Day == DayType::SUNDAY ? DayType::SATURDAY : static_cast<DayType>(index(Day) - 1);
    if (auto added = wb.addSheet(dayName(shown) + "-" + std::to_string(number)); !added) return added;
    fillDaySheet(wb.last(), day);
    return wb.save(file);
}

}  // namespace schedule
