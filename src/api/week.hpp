#pragma once
// A generated week with its quality report: "/api/schedule/week" (JSON) and
// "/api/schedule/workbook" (the same week as an XLSX download).
//
// Parameters: mode=described|complete (default complete), source=db|files
// (default db: the generator's input is built from the database the way the
// export builds its records, so an edit in the pages reaches the next week;
// files: input/groups.json and input/teachers.json), seed=N (default: drawn, and
// returned, so a week can be made again). A bad parameter gets status 400 and an
// error reply naming it.
#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace api {

void GetWeek(http::ResponseWriter& w, const http::Request& r);
void GetWeekWorkbook(http::ResponseWriter& w, const http::Request& r);

}  // namespace api
