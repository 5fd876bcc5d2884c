#pragma once
// A generated week with its quality report: "/api/schedule/week" (JSON) and
// "/api/schedule/workbook" (the same week as an XLSX download).
//
// Parameters: mode=described|complete (default complete), source=db|files
// (default db: the generator's input is built from the database the way the
// export builds its records, so an edit in the pages reaches the next week;
// files: input/groups.json and input/teachers.json), seed=N (default: drawn, and
// returned, so a week can be made again), weeks=1|2 (default 2 for the complete
// mode from the database: the odd and the even week of the two-week cycle; else
// 1). A bad parameter gets status 400 and an error reply naming it; an input that
// cannot be read, status 500.
//
// Weeks are generated on a pool of their own, one at a time per core, never on
// the threads that read requests; when it and its short queue are full the
// request gets 503 with Retry-After at once. A week already made for the same
// seed, mode, weeks and input comes from a small cache (a week the time cap
// cut is not kept).
#include <cstdint>
#include <memory>

#include <boost/system/result.hpp>

#include "api/call.hpp"
#include "schedule/week_service.hpp"

namespace api {

struct WeekRequest {
    schedule::WeekMode mode = schedule::WeekMode::Complete;
    bool fromDatabase = true;
    std::uint64_t seed = 0;
    int weeks = 1;
};

// The parameters of the query; a missing seed is drawn.
boost::system::result<WeekRequest, ApiError> readWeekRequest(const http::Request& r);

using KeptWeek = std::shared_ptr<const schedule::GeneratedWeek>;
using WeekResult = boost::system::result<KeptWeek, ApiError>;

// The generator's input from the database, or from the input files.
boost::system::result<schedule::WeekInput, ApiError> weekInput(Repository& repository, bool fromDatabase);

// The week of the request from `input`, on the generation pool (or from the
// cache of recent weeks); 503 when every generator and the queue are taken.
WeekResult generatedWeek(const schedule::WeekInput& input, const WeekRequest& request);

// Every generator and the queue are taken: a new generation would be refused.
bool generatorsBusy();
ApiError busy();

// A seed for a request that names none; below 2^32, so every client reads it back exactly.
std::uint64_t drawSeed();

// How many generations may wait for a free generator (TIMETABLE_GENERATION_QUEUE;
// default one per core). Set once at start-up, before the first request.
void setGenerationQueue(std::size_t length);

Outcome GetWeek(const Call& c);
Outcome GetWeekWorkbook(const Call& c);

}  // namespace api
