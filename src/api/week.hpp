#pragma once
// A generated week with its quality report: "/api/schedule/week" (JSON) and
// "/api/schedule/workbook" (the same week as an XLSX download).
//
// Parameters: mode=described|complete (default complete), source=db|files
// (default db: the generator's input is built from the database the way the
// export builds its records, so an edit in the pages reaches the next week;
// files: input/groups.json and input/teachers.json), seed=N (default: drawn, and
// returned, so a week can be made again). A bad parameter gets status 400 and an
// error reply naming it; an input that cannot be read, status 500.
#include <cstdint>

#include <boost/system/result.hpp>

#include "api/call.hpp"
#include "schedule/week_service.hpp"

namespace api {

struct WeekRequest {
    schedule::WeekMode mode = schedule::WeekMode::Complete;
    bool fromDatabase = true;
    std::uint64_t seed = 0;
};

// The parameters of the query; a missing seed is drawn.
boost::system::result<WeekRequest, ApiError> readWeekRequest(const http::Request& r);

Outcome GetWeek(const Call& c);
Outcome GetWeekWorkbook(const Call& c);

}  // namespace api
