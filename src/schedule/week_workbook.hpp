#pragma once
// A whole generated week as one workbook: a day sheet for each working day in
// the layout of the template workbook, and a sheet with the quality report.
// Built in memory; its bytes come from a temporary file that is removed at once.
#include <string>

#include "schedule/model.hpp"
#include "schedule/report.hpp"
#include "schedule/week_input.hpp"
#include "schedule/workbook.hpp"

namespace schedule {

// Sheets Monday-1 to Saturday-6, then "Отчёт" when a report is given.
Workbook weekWorkbook(const Week& week, const Report* report);

// One week as above; two weeks (odd, even) as each working day twice,
// "Понедельник (нечётная)" then "Понедельник (чётная)" and so on, then "Отчёт".
Workbook weekWorkbook(const std::vector<Week>& weeks, const Report* report);

// The sheet name of a working day (1-6) of the odd (0) or even (1) week.
std::string cycleSheetName(int day, int parity);

// The XLSX bytes of the workbook, or the error.
Result<std::string> workbookBytes(const Workbook& wb);

// The workbook written to a file (temporary file, flushed, renamed; mode 0640).
Result<void> saveWorkbook(const Workbook& wb, const std::string& file);

}  // namespace schedule
