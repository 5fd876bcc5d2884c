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

// The XLSX bytes of the workbook, or the error.
Result<std::string> workbookBytes(const Workbook& wb);

// The workbook written to a file (temporary file, flushed, renamed; mode 0640).
Result<void> saveWorkbook(const Workbook& wb, const std::string& file);

}  // namespace schedule
